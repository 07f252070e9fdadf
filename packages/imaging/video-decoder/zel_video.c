// The video decoder's C API: open a stream read through the page by spans,
// go to the key frame before frame i, decode the next frame into 8-bit RGBA.
//
// Frames are numbered in display order from the stream's first frame. Where
// the container carries timestamps (MP4/MOV, MPEG program and transport
// streams) a frame's number comes from its timestamp and the frame rate;
// an elementary stream has none that can be trusted after a seek: its key
// frames are found by a scan of its headers (key_frames.c) on the first far
// jump, and a jump decodes from the key frame before its target.
#include "key_frames.h"

#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

// Supplied by the page (read_span.js): copies up to `length` bytes of stream
// `handle` at `offset` into `dest`; returns how many, 0 at the end, <0 on
// error.
extern int zel_read_span(int handle, double offset, uint8_t *dest, int length);

enum { IO_BUFFER_SIZE = 256 * 1024 };

typedef struct ZelVideo {
  int handle;
  double size;
  double position;
  AVFormatContext *format;
  AVIOContext *io;
  AVCodecContext *codec;
  struct SwsContext *sws;
  AVPacket *packet;
  AVFrame *frame;
  int stream_index;
  int timestamped; // frame numbers come from timestamps (else counted)
  double frame_rate;
  int64_t start_pts;
  int next_index; // the number of the frame the decoder hands out next
  int at_end;
  // Elementary streams: the key frames scanned so far, and after a jump to
  // one of them, its number and how many leading pictures may come first.
  KeyFrames *key_frames;
  int awaiting_key, awaited_display, leading_left;
  int key_frames_failed; // the scan did not describe the stream: not used again
  int sws_format, sws_width, sws_height;
  uint8_t *rgba; // the last frame as RGBA (zv_rgba)
  size_t rgba_size;
  char error[160];
} ZelVideo;

static int read_packet(void *opaque, uint8_t *buf, int buf_size) {
  ZelVideo *v = opaque;
  if (v->position >= v->size)
    return AVERROR_EOF;
  int n = zel_read_span(v->handle, v->position, buf, buf_size);
  if (n < 0)
    return AVERROR(EIO);
  if (n == 0)
    return AVERROR_EOF;
  v->position += n;
  return n;
}

static int64_t seek(void *opaque, int64_t offset, int whence) {
  ZelVideo *v = opaque;
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE)
    return (int64_t)v->size;
  double target = whence == SEEK_SET   ? (double)offset
                  : whence == SEEK_CUR ? v->position + (double)offset
                  : whence == SEEK_END ? v->size + (double)offset
                                       : -1;
  if (target < 0 || target > v->size)
    return AVERROR(EINVAL);
  v->position = target;
  return (int64_t)target;
}

static void set_error(ZelVideo *v, const char *what, int code) {
  char reason[96];
  av_strerror(code, reason, sizeof reason);
  snprintf(v->error, sizeof v->error, "%s: %s", what, reason);
}

const char *zv_error(ZelVideo *v) { return v ? v->error : "no video"; }

void zv_close(ZelVideo *v) {
  if (!v)
    return;
  if (v->key_frames) {
    key_frames_free(v->key_frames);
    free(v->key_frames);
  }
  sws_freeContext(v->sws);
  av_freep(&v->rgba);
  av_frame_free(&v->frame);
  av_packet_free(&v->packet);
  avcodec_free_context(&v->codec);
  if (v->format)
    avformat_close_input(&v->format);
  if (v->io) {
    av_freep(&v->io->buffer);
    avio_context_free(&v->io);
  }
  free(v);
}

// Opens the stream of `size` bytes; on failure the handle is still returned
// with zv_ok() false so the caller can read zv_error().
ZelVideo *zv_open(int handle, double size) {
  ZelVideo *v = calloc(1, sizeof *v);
  if (!v)
    return NULL;
  v->handle = handle;
  v->size = size;
  av_log_set_level(AV_LOG_QUIET);
  uint8_t *buffer = av_malloc(IO_BUFFER_SIZE);
  v->io =
      avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, v, read_packet, NULL, seek);
  v->format = avformat_alloc_context();
  if (!buffer || !v->io || !v->format) {
    snprintf(v->error, sizeof v->error, "out of memory");
    return v;
  }
  v->format->pb = v->io;
  v->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  int err = avformat_open_input(&v->format, NULL, NULL, NULL);
  if (err < 0) {
    v->format = NULL; // freed by avformat_open_input
    set_error(v, "the video stream's format is not recognised", err);
    return v;
  }
  err = avformat_find_stream_info(v->format, NULL);
  if (err < 0) {
    set_error(v, "the video stream could not be read", err);
    return v;
  }
  const AVCodec *decoder = NULL;
  v->stream_index =
      av_find_best_stream(v->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (v->stream_index < 0 || !decoder) {
    snprintf(v->error, sizeof v->error,
             "the file holds no video stream this viewer decodes");
    return v;
  }
  AVStream *stream = v->format->streams[v->stream_index];
  for (unsigned i = 0; i < v->format->nb_streams; i++)
    if ((int)i != v->stream_index)
      v->format->streams[i]->discard = AVDISCARD_ALL;
  v->codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(v->codec, stream->codecpar);
  v->codec->thread_count = 1;
  err = avcodec_open2(v->codec, decoder, NULL);
  if (err < 0) {
    set_error(v, "the video decoder could not start", err);
    return v;
  }
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate
                                                   : stream->r_frame_rate;
  v->frame_rate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  v->timestamped = !(v->format->iformat->flags & AVFMT_NOTIMESTAMPS) &&
                   strcmp(v->format->iformat->name, "h264") != 0 &&
                   strcmp(v->format->iformat->name, "hevc") != 0 &&
                   strcmp(v->format->iformat->name, "mpegvideo") != 0 &&
                   v->frame_rate > 0;
  v->start_pts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  v->packet = av_packet_alloc();
  v->frame = av_frame_alloc();
  if (!v->packet || !v->frame)
    snprintf(v->error, sizeof v->error, "out of memory");
  return v;
}

int zv_ok(ZelVideo *v) { return v && v->codec && v->frame && v->error[0] == 0; }
int zv_width(ZelVideo *v) { return v->codec->width; }
int zv_height(ZelVideo *v) { return v->codec->height; }
double zv_frame_rate(ZelVideo *v) { return v->frame_rate; }
int zv_next_index(ZelVideo *v) { return v->next_index; }
// Whether the container's timestamps number the frames (else a seek goes
// back to the stream's start and counts).
int zv_timestamped(ZelVideo *v) { return v->timestamped; }
// Bits per sample of the stream (8, or 10 for HEVC Main 10).
int zv_bit_depth(ZelVideo *v) {
  const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(v->codec->pix_fmt);
  return d ? d->comp[0].depth : 8;
}

static int frame_number(ZelVideo *v, const AVFrame *f) {
  int64_t pts = f->best_effort_timestamp;
  if (!v->timestamped || pts == AV_NOPTS_VALUE)
    return v->next_index;
  AVRational tb = v->format->streams[v->stream_index]->time_base;
  return (int)llround((double)(pts - v->start_pts) * av_q2d(tb) *
                      v->frame_rate);
}

// Goes back to the stream's first byte, where frame 0 starts.
static int rewind_stream(ZelVideo *v) {
  int err =
      avformat_seek_file(v->format, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
  if (err < 0)
    err = av_seek_frame(v->format, -1, 0, AVSEEK_FLAG_BYTE);
  // A container that cannot seek by bytes (MP4) seeks to its first timestamp.
  if (err < 0 && v->timestamped)
    err = av_seek_frame(v->format, v->stream_index, v->start_pts,
                        AVSEEK_FLAG_BACKWARD);
  return err;
}

// The key frame scanner for the stream's codec, or -1 when there is none.
static int key_frame_codec(ZelVideo *v) {
  switch (v->codec->codec_id) {
  case AV_CODEC_ID_H264:
    return KEY_FRAMES_H264;
  case AV_CODEC_ID_HEVC:
    return KEY_FRAMES_HEVC;
  case AV_CODEC_ID_MPEG2VIDEO:
    return KEY_FRAMES_MPEG2;
  default:
    return -1;
  }
}

enum { SCAN_SPAN = 1 << 20 };

// Scans the elementary stream on from where the last scan stopped until
// frame `index` is covered (or the stream ends). Returns 0, or < 0 when the
// stream has no scanner or could not be read.
static int scan_key_frames(ZelVideo *v, int index) {
  if (!v->key_frames) {
    int codec = key_frame_codec(v);
    if (codec < 0)
      return -1;
    v->key_frames = malloc(sizeof *v->key_frames);
    if (!v->key_frames)
      return AVERROR(ENOMEM);
    key_frames_init(v->key_frames, (enum KeyFrameCodec)codec);
  }
  KeyFrames *k = v->key_frames;
  if (k->fed >= v->size || key_frames_cover(k, index))
    return 0;
  uint8_t *span = av_malloc(SCAN_SPAN);
  if (!span)
    return AVERROR(ENOMEM);
  int err = 0;
  while (k->fed < v->size && key_frames_usable(k) &&
         !key_frames_cover(k, index)) {
    int want = (int)fmin(SCAN_SPAN, v->size - k->fed);
    int n = zel_read_span(v->handle, k->fed, span, want);
    if (n <= 0) {
      err = n < 0 ? AVERROR(EIO) : AVERROR_EOF;
      break;
    }
    if (key_frames_feed(k, span, n) < 0) {
      err = AVERROR(ENOMEM);
      break;
    }
  }
  av_free(span);
  return err;
}

// Goes to the key frame before frame `index` of an elementary stream, or
// leaves the decoder where it is when it stands between that key frame and
// `index`. Returns 1 when done, 0 when the stream should be rewound instead.
static int seek_by_key_frames(ZelVideo *v, int index) {
  if (v->key_frames_failed || scan_key_frames(v, index) < 0)
    return 0;
  if (!key_frames_usable(v->key_frames)) {
    // Frames are then counted only as the decoder outputs them.
    v->key_frames_failed = 1;
    return 0;
  }
  const KeyFrame *key = key_frames_before(v->key_frames, index);
  if (!key || key->display == 0)
    return 0;
  if (!v->awaiting_key && v->next_index >= key->display &&
      v->next_index <= index)
    return 1;
  avcodec_flush_buffers(v->codec);
  v->at_end = 0;
  if (av_seek_frame(v->format, -1, (int64_t)key->position, AVSEEK_FLAG_BYTE) <
      0)
    return 0;
  v->awaiting_key = 1;
  v->awaited_display = key->display;
  v->leading_left = key->leading;
  v->next_index = -1;
  return 1;
}

// Goes to the key frame at or before frame `index`: by timestamp where the
// container has them, else by the elementary stream's scanned key frames,
// and for index 0 (or a stream without either) to the stream's start; the
// next frames decoded are from there. A transport or program stream may
// land after a key frame: the caller then asks again from further back.
// Returns 0 or a negative error.
int zv_seek(ZelVideo *v, int index) {
  int err;
  if (!v->timestamped && index > 0) {
    if (seek_by_key_frames(v, index))
      return 0;
    // Without its key frames, a frame ahead is still reached by decoding on.
    if (!v->awaiting_key && v->next_index >= 0 && v->next_index <= index)
      return 0;
  }
  avcodec_flush_buffers(v->codec);
  v->at_end = 0;
  v->awaiting_key = 0;
  if (v->timestamped && index > 0) {
    AVRational tb = v->format->streams[v->stream_index]->time_base;
    int64_t ts =
        v->start_pts + (int64_t)llround(index / v->frame_rate / av_q2d(tb));
    err = av_seek_frame(v->format, v->stream_index, ts, AVSEEK_FLAG_BACKWARD);
    if (err < 0)
      err = rewind_stream(v);
  } else {
    err = rewind_stream(v);
  }
  if (err < 0)
    set_error(v, "the video could not go to the frame", err);
  // After a timestamp seek the first frame decoded says where the decoder
  // is; from the start, frames are counted from 0.
  v->next_index = v->timestamped ? -1 : 0;
  return err;
}

// The conversion's constants for the frame's matrix and range, as swscale
// derives them (libswscale/yuv2rgb.c): the matrix's four coefficients in
// 16.16 fixed point for limited-range chroma, luma stretched from 16..235 for
// limited range, the chroma coefficients narrowed for full range.
typedef struct Yuv2Rgb {
  int32_t cy, oy, crv, cbu, cgu, cgv;
} Yuv2Rgb;

static int colorspace_of(const AVFrame *f) {
  return f->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_ITU601 : f->colorspace;
}

static Yuv2Rgb yuv2rgb_constants(const AVFrame *f) {
  const int *c = sws_getCoefficients(colorspace_of(f));
  Yuv2Rgb k = {1 << 16, 0, c[0], c[1], c[2], c[3]};
  if (f->color_range == AVCOL_RANGE_JPEG) {
    k.crv = k.crv * 224 / 255;
    k.cbu = k.cbu * 224 / 255;
    k.cgu = k.cgu * 224 / 255;
    k.cgv = k.cgv * 224 / 255;
  } else {
    k.cy = (1 << 16) * 255 / 219;
    k.oy = 16;
  }
  return k;
}

static inline uint32_t clamp8(int32_t v) {
  return v < 0 ? 0 : v > 255 ? 255 : (uint32_t)v;
}

// One chroma plane's row for output row `y` of `height`, times 4: on odd
// rows the chroma row itself, on even rows (and the last) the mean of it and
// the row above, the weights swscale gives 4:2:0 chroma at equal size.
static void chroma_row(const uint8_t *plane, int stride, int chroma_height,
                       int width, int y, int height, int16_t *out) {
  int row = y >> 1;
  if (row >= chroma_height)
    row = chroma_height - 1;
  const uint8_t *a = plane + (size_t)row * stride;
  if ((y & 1) && y != height - 1) {
    for (int x = 0; x < width; x++)
      out[x] = (int16_t)(4 * a[x]);
    return;
  }
  const uint8_t *b = row > 0 ? a - stride : a;
  for (int x = 0; x < width; x++)
    out[x] = (int16_t)(2 * (a[x] + b[x]));
}

static inline uint32_t rgba_pixel(const Yuv2Rgb *k, int luma, int32_t u,
                                  int32_t v) {
  int32_t l = (luma - k->oy) * k->cy + (1 << 15);
  uint32_t r = clamp8((l + ((k->crv * v) >> 4)) >> 16);
  uint32_t g = clamp8((l - ((k->cgu * u + k->cgv * v) >> 4)) >> 16);
  uint32_t b = clamp8((l + ((k->cbu * u) >> 4)) >> 16);
  return r | g << 8 | b << 16 | 0xff000000u;
}

// Each chroma sample serves two pixels, weighted 3:1 with its left and its
// right neighbour: chroma times 16, less its zero (128 × 16). Pixels from
// 2 × `from` on.
static void rgba_row_from(const Yuv2Rgb *k, const uint8_t *luma,
                          const int16_t *u4, const int16_t *v4, int from,
                          int chroma_width, int width, uint32_t *out) {
  for (int c = from; c < chroma_width; c++) {
    int32_t u3 = 3 * u4[c] - 2048, v3 = 3 * v4[c] - 2048;
    out[2 * c] = rgba_pixel(k, luma[2 * c], u3 + u4[c - 1], v3 + v4[c - 1]);
    if (2 * c + 1 < width)
      out[2 * c + 1] =
          rgba_pixel(k, luma[2 * c + 1], u3 + u4[c + 1], v3 + v4[c + 1]);
  }
}

#ifdef __wasm_simd128__
// rgba_pixel's sums for four pixels at once, clamped later by the narrowing.
static inline v128_t channel_sums(v128_t l, v128_t chroma, int32_t factor) {
  return wasm_i32x4_shr(
      wasm_i32x4_add(
          l,
          wasm_i32x4_shr(wasm_i32x4_mul(chroma, wasm_i32x4_splat(factor)), 4)),
      16);
}

// rgba_row_from sixteen pixels at a time (the same integer steps, so the
// same bytes), and the pixels left over one at a time.
static void rgba_row(const Yuv2Rgb *k, const uint8_t *luma, const int16_t *u4,
                     const int16_t *v4, int chroma_width, int width,
                     uint32_t *out) {
  const v128_t zero = wasm_i16x8_splat(2048), opaque = wasm_i8x16_splat(-1);
  const v128_t oy = wasm_i32x4_splat(k->oy), cy = wasm_i32x4_splat(k->cy);
  const v128_t round = wasm_i32x4_splat(1 << 15);
  int c = 0;
  for (; 2 * (c + 8) <= width; c += 8) {
    v128_t u = wasm_v128_load(u4 + c), v = wasm_v128_load(v4 + c);
    v128_t u3 = wasm_i16x8_sub(wasm_i16x8_add(wasm_i16x8_add(u, u), u), zero);
    v128_t v3 = wasm_i16x8_sub(wasm_i16x8_add(wasm_i16x8_add(v, v), v), zero);
    v128_t ue = wasm_i16x8_add(u3, wasm_v128_load(u4 + c - 1));
    v128_t uo = wasm_i16x8_add(u3, wasm_v128_load(u4 + c + 1));
    v128_t ve = wasm_i16x8_add(v3, wasm_v128_load(v4 + c - 1));
    v128_t vo = wasm_i16x8_add(v3, wasm_v128_load(v4 + c + 1));
    // In pixel order: even, odd, even, odd...
    v128_t us[2] = {wasm_i16x8_shuffle(ue, uo, 0, 8, 1, 9, 2, 10, 3, 11),
                    wasm_i16x8_shuffle(ue, uo, 4, 12, 5, 13, 6, 14, 7, 15)};
    v128_t vs[2] = {wasm_i16x8_shuffle(ve, vo, 0, 8, 1, 9, 2, 10, 3, 11),
                    wasm_i16x8_shuffle(ve, vo, 4, 12, 5, 13, 6, 14, 7, 15)};
    v128_t y = wasm_v128_load(luma + 2 * c);
    v128_t ys[2] = {wasm_u16x8_extend_low_u8x16(y),
                    wasm_u16x8_extend_high_u8x16(y)};
    v128_t r16[2], g16[2], b16[2];
    for (int h = 0; h < 2; h++) {
      v128_t r32[2], g32[2], b32[2];
      for (int q = 0; q < 2; q++) {
        v128_t yq = q ? wasm_u32x4_extend_high_u16x8(ys[h])
                      : wasm_u32x4_extend_low_u16x8(ys[h]);
        v128_t uq = q ? wasm_i32x4_extend_high_i16x8(us[h])
                      : wasm_i32x4_extend_low_i16x8(us[h]);
        v128_t vq = q ? wasm_i32x4_extend_high_i16x8(vs[h])
                      : wasm_i32x4_extend_low_i16x8(vs[h]);
        v128_t l =
            wasm_i32x4_add(wasm_i32x4_mul(wasm_i32x4_sub(yq, oy), cy), round);
        r32[q] = channel_sums(l, vq, k->crv);
        b32[q] = channel_sums(l, uq, k->cbu);
        v128_t guv =
            wasm_i32x4_add(wasm_i32x4_mul(uq, wasm_i32x4_splat(k->cgu)),
                           wasm_i32x4_mul(vq, wasm_i32x4_splat(k->cgv)));
        g32[q] = wasm_i32x4_shr(wasm_i32x4_sub(l, wasm_i32x4_shr(guv, 4)), 16);
      }
      r16[h] = wasm_i16x8_narrow_i32x4(r32[0], r32[1]);
      g16[h] = wasm_i16x8_narrow_i32x4(g32[0], g32[1]);
      b16[h] = wasm_i16x8_narrow_i32x4(b32[0], b32[1]);
    }
    // Narrowing with saturation is clamp8.
    v128_t r = wasm_u8x16_narrow_i16x8(r16[0], r16[1]);
    v128_t g = wasm_u8x16_narrow_i16x8(g16[0], g16[1]);
    v128_t b = wasm_u8x16_narrow_i16x8(b16[0], b16[1]);
    v128_t rg_low = wasm_i8x16_shuffle(r, g, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20,
                                       5, 21, 6, 22, 7, 23);
    v128_t rg_high = wasm_i8x16_shuffle(r, g, 8, 24, 9, 25, 10, 26, 11, 27, 12,
                                        28, 13, 29, 14, 30, 15, 31);
    v128_t ba_low = wasm_i8x16_shuffle(b, opaque, 0, 16, 1, 17, 2, 18, 3, 19, 4,
                                       20, 5, 21, 6, 22, 7, 23);
    v128_t ba_high = wasm_i8x16_shuffle(b, opaque, 8, 24, 9, 25, 10, 26, 11, 27,
                                        12, 28, 13, 29, 14, 30, 15, 31);
    uint32_t *o = out + 2 * c;
    wasm_v128_store(
        o, wasm_i16x8_shuffle(rg_low, ba_low, 0, 8, 1, 9, 2, 10, 3, 11));
    wasm_v128_store(
        o + 4, wasm_i16x8_shuffle(rg_low, ba_low, 4, 12, 5, 13, 6, 14, 7, 15));
    wasm_v128_store(
        o + 8, wasm_i16x8_shuffle(rg_high, ba_high, 0, 8, 1, 9, 2, 10, 3, 11));
    wasm_v128_store(o + 12, wasm_i16x8_shuffle(rg_high, ba_high, 4, 12, 5, 13,
                                               6, 14, 7, 15));
  }
  rgba_row_from(k, luma, u4, v4, c, chroma_width, width, out);
}
#else
static void rgba_row(const Yuv2Rgb *k, const uint8_t *luma, const int16_t *u4,
                     const int16_t *v4, int chroma_width, int width,
                     uint32_t *out) {
  rgba_row_from(k, luma, u4, v4, 0, chroma_width, width, out);
}
#endif

// 8-bit 4:2:0 YUV to RGBA with the chroma upsampled bilinearly, the result
// swscale gives with SWS_BILINEAR | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND at
// equal size (within a step of rounding), in a tight loop (sixteen pixels a
// step with WebAssembly SIMD): swscale's generic path costs several times the
// decode at 1080p in WebAssembly.
static int yuv420_to_rgba(const AVFrame *f, uint8_t *rgba) {
  int width = f->width, height = f->height;
  int chroma_width = (width + 1) >> 1, chroma_height = (height + 1) >> 1;
  // The rows have room for the SIMD loop's loads one past either end.
  int16_t *rows = av_malloc(sizeof(int16_t) * 2 * (chroma_width + 16));
  if (!rows)
    return AVERROR(ENOMEM);
  int16_t *u4 = rows + 1, *v4 = rows + chroma_width + 9;
  Yuv2Rgb k = yuv2rgb_constants(f);
  for (int y = 0; y < height; y++) {
    chroma_row(f->data[1], f->linesize[1], chroma_height, chroma_width, y,
               height, u4);
    chroma_row(f->data[2], f->linesize[2], chroma_height, chroma_width, y,
               height, v4);
    // The edges repeat their sample.
    u4[-1] = u4[0], u4[chroma_width] = u4[chroma_width - 1];
    v4[-1] = v4[0], v4[chroma_width] = v4[chroma_width - 1];
    rgba_row(&k, f->data[0] + (size_t)y * f->linesize[0], u4, v4, chroma_width,
             width, (uint32_t *)(rgba + (size_t)y * width * 4));
  }
  av_free(rows);
  return 0;
}

// Any other pixel format (4:2:2, 4:4:4, 10 bits) through swscale.
static int convert_with_swscale(ZelVideo *v, const AVFrame *f, uint8_t *rgba) {
  if (!v->sws || v->sws_format != f->format || v->sws_width != f->width ||
      v->sws_height != f->height) {
    sws_freeContext(v->sws);
    v->sws = sws_getContext(
        f->width, f->height, f->format, f->width, f->height, AV_PIX_FMT_RGBA,
        SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, NULL, NULL, NULL);
    if (!v->sws)
      return AVERROR(ENOMEM);
    v->sws_format = f->format;
    v->sws_width = f->width;
    v->sws_height = f->height;
    // The stream's own matrix and range (BT.601 where it says nothing).
    const int *coefficients = sws_getCoefficients(colorspace_of(f));
    int full = f->color_range == AVCOL_RANGE_JPEG;
    sws_setColorspaceDetails(v->sws, coefficients, full,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16,
                             1 << 16);
  }
  uint8_t *planes[4] = {rgba, NULL, NULL, NULL};
  int strides[4] = {f->width * 4, 0, 0, 0};
  sws_scale(v->sws, (const uint8_t *const *)f->data, f->linesize, 0, f->height,
            planes, strides);
  return 0;
}

static int convert(ZelVideo *v, const AVFrame *f, uint8_t *rgba) {
  if (f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P)
    return yuv420_to_rgba(f, rgba);
  return convert_with_swscale(v, f, rgba);
}

// Decodes the next frame in display order and holds it for zv_rgba.
// Returns the frame's number, -1 at the end of the stream, or < -1 on error
// (see zv_error).
int zv_decode_next(ZelVideo *v) {
  av_frame_unref(v->frame);
  for (;;) {
    int err = avcodec_receive_frame(v->codec, v->frame);
    if (err == 0 && v->awaiting_key) {
      // After a jump to a key frame of an elementary stream: the pictures
      // shown before it that could be decoded come first and are dropped
      // (they are reached from the key frame before).
      if (v->frame->key_frame) {
        v->awaiting_key = 0;
        v->next_index = v->awaited_display;
      } else if (v->leading_left-- > 0) {
        av_frame_unref(v->frame);
        continue;
      } else {
        // Not the stream the scan described: count from its start instead.
        v->key_frames_failed = 1;
        if ((err = zv_seek(v, 0)) < 0)
          return -2;
        continue;
      }
    }
    if (err == 0) {
      int index = frame_number(v, v->frame);
      v->next_index = index + 1;
      return index;
    }
    if (err == AVERROR_EOF)
      return -1;
    if (err != AVERROR(EAGAIN)) {
      set_error(v, "the video stream is damaged", err);
      return -2;
    }
    if (v->at_end) {
      avcodec_send_packet(v->codec, NULL);
      continue;
    }
    err = av_read_frame(v->format, v->packet);
    if (err == AVERROR_EOF) {
      v->at_end = 1;
      continue;
    }
    if (err < 0) {
      set_error(v, "the video stream could not be read", err);
      return -2;
    }
    if (v->packet->stream_index == v->stream_index) {
      err = avcodec_send_packet(v->codec, v->packet);
      // A damaged packet loses its frames, not the stream: the decoder
      // resumes at the next one it can read.
      if (err < 0 && err != AVERROR(EAGAIN) && err != AVERROR_INVALIDDATA) {
        av_packet_unref(v->packet);
        set_error(v, "the video stream is damaged", err);
        return -2;
      }
    }
    av_packet_unref(v->packet);
  }
}

// The frame zv_decode_next returned, as 8-bit RGBA, opaque, in a buffer the
// stream keeps for the next frame (width × height × 4 bytes, the frame's own
// size: zv_frame_width, zv_frame_height); NULL on error (see zv_error).
uint8_t *zv_rgba(ZelVideo *v) {
  if (!v->frame->data[0])
    return NULL;
  size_t size = (size_t)v->frame->width * v->frame->height * 4;
  if (size != v->rgba_size) {
    av_freep(&v->rgba);
    v->rgba_size = 0;
    if (!(v->rgba = av_malloc(size))) {
      snprintf(v->error, sizeof v->error, "out of memory");
      return NULL;
    }
    v->rgba_size = size;
  }
  int err = convert(v, v->frame, v->rgba);
  if (err < 0) {
    set_error(v, "the frame could not be turned into RGB", err);
    return NULL;
  }
  return v->rgba;
}

int zv_frame_width(ZelVideo *v) { return v->frame->width; }
int zv_frame_height(ZelVideo *v) { return v->frame->height; }
