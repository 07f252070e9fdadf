// Native checks of the key-frame index: the H.264 sequence parameter set
// reader on sets written by x264 (whole and cut short), and the index built
// from the corpus's elementary streams in DICOM files.
//
// Usage: key_frames_check [<file.dcm> <usable 0|1> <frames> <key interval>]...
#include "h264_sps.h"
#include "key_frames.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures;

static void expect(int ok, const char *what, const char *name) {
  if (!ok) {
    fprintf(stderr, "key_frames_check: %s: %s\n", name, what);
    failures++;
  }
}

// Sets from x264 (each with the 00 00 03 of emulation prevention) and
// their frame_mbs_only_flag.
static const struct {
  const char *name, *hex;
  int frame_mbs_only;
} SETS[] = {
    {"high", "6764000aacd94626c044000003000400000300c83c489658", 1},
    {"high, interlaced", "67640015acd9464d808800000300080000030190f8a14cb0", 0},
    {"main, pic_order_cnt_type 2",
     "674d400ad90626c044000003000400000300c83c489920", 1},
    {"high 4:4:4", "67f4000a919b28c4d808800000030080000019078912cb", 1},
    {"high 10", "676e000aa6cd94626c0440000003004000000c83c4896580", 1},
    {"baseline", "6742c00ad90626c044000003000400000300c83c489920", 1},
};

static int unhex(const char *hex, uint8_t *out) {
  int n = 0;
  for (; hex[2 * n]; n++)
    sscanf(hex + 2 * n, "%2hhx", &out[n]);
  return n;
}

static void check_sets(void) {
  for (size_t i = 0; i < sizeof SETS / sizeof *SETS; i++) {
    uint8_t nal[64];
    int length = unhex(SETS[i].hex, nal);
    expect(h264_sps_frame_mbs_only(nal, length) == SETS[i].frame_mbs_only,
           "frame_mbs_only_flag misread", SETS[i].name);
    // Cut short, a set reads as unreadable or (once the flag is in) right.
    for (int cut = 0; cut < length; cut++) {
      int got = h264_sps_frame_mbs_only(nal, cut);
      expect(got == -1 || got == SETS[i].frame_mbs_only,
             "a cut set read wrongly", SETS[i].name);
      if (cut <= 4) // the header, profile, constraints and level
        expect(got == -1, "a set cut in its first fields was read",
               SETS[i].name);
    }
  }
  uint8_t pps[] = {0x68, 0xeb, 0xe3, 0xcb, 0x22, 0xc0};
  expect(h264_sps_frame_mbs_only(pps, sizeof pps) == -1,
         "a picture parameter set was read as a sequence's", "pps");
}

static uint32_t le32(const uint8_t *p) {
  return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

// The stream of a DICOM file's encapsulated Pixel Data (explicit VR little
// endian): its fragments one after another. NULL when there is none.
static uint8_t *stream_of(const char *path, long *length) {
  FILE *f = fopen(path, "rb");
  if (!f)
    return NULL;
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  uint8_t *file = malloc(size), *stream = malloc(size);
  long got = fread(file, 1, size, f);
  fclose(f);
  *length = 0;
  static const uint8_t PIXEL_DATA[] = {0xe0, 0x7f, 0x10, 0x00, 'O',  'B',
                                       0,    0,    0xff, 0xff, 0xff, 0xff};
  long at = 0;
  while (at + 12 <= got && memcmp(file + at, PIXEL_DATA, 12))
    at++;
  for (at += 12; at + 8 <= got && le32(file + at) == 0xe000fffe;) {
    uint32_t n = le32(file + at + 4);
    if (at + 8 + (long)n > got)
      break;
    memcpy(stream + *length, file + at + 8, n);
    *length += n;
    at += 8 + n;
  }
  free(file);
  if (*length == 0) {
    free(stream);
    return NULL;
  }
  return stream;
}

static void check_stream(const char *path, int usable, int frames,
                         int interval) {
  long length;
  uint8_t *stream = stream_of(path, &length);
  expect(stream != NULL, "no encapsulated stream", path);
  if (!stream)
    return;
  KeyFrames k;
  key_frames_init(&k, KEY_FRAMES_H264);
  // Fed in small pieces: sets and headers are split between them.
  for (long at = 0; at < length; at += 7)
    expect(key_frames_feed(&k, stream + at,
                           length - at < 7 ? length - at : 7) == 0,
           "out of memory", path);
  expect(key_frames_usable(&k) == usable, "usable read wrongly", path);
  if (usable) {
    expect(k.pictures == frames, "pictures miscounted", path);
    expect(k.count == (frames + interval - 1) / interval,
           "key frames miscounted", path);
    for (int i = 0; i < k.count; i++)
      expect(k.keys[i].display == i * interval, "key frame misplaced", path);
  }
  key_frames_free(&k);
  free(stream);
}

int main(int argc, char **argv) {
  check_sets();
  for (int i = 1; i + 3 < argc; i += 4)
    check_stream(argv[i], atoi(argv[i + 1]), atoi(argv[i + 2]),
                 atoi(argv[i + 3]));
  if (argc % 4 != 1) {
    fprintf(stderr, "usage: key_frames_check [<file.dcm> <usable 0|1> "
                    "<frames> <key interval>]...\n");
    return 2;
  }
  printf("key_frames_check: %d failures\n", failures);
  return failures ? 1 : 0;
}
