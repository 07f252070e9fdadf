#include "key_frames.h"
#include "h264_sps.h"

#include <stdlib.h>
#include <string.h>

void key_frames_init(KeyFrames *k, enum KeyFrameCodec codec) {
  memset(k, 0, sizeof *k);
  k->codec = codec;
  k->access_unit_start = -1;
}

void key_frames_free(KeyFrames *k) {
  free(k->keys);
  k->keys = NULL;
  k->count = k->capacity = 0;
}

static int add_key(KeyFrames *k, double position, int display) {
  if (k->count == KEY_FRAMES_MAX) {
    for (int i = 0; i < k->count / 2; i++)
      k->keys[i] = k->keys[2 * i];
    k->count /= 2;
  }
  if (k->count == k->capacity) {
    int capacity = k->capacity ? 2 * k->capacity : 64;
    KeyFrame *keys = realloc(k->keys, sizeof *keys * capacity);
    if (!keys)
      return -1;
    k->keys = keys;
    k->capacity = capacity;
  }
  k->keys[k->count++] = (KeyFrame){position, display, 0};
  return 0;
}

// A picture begins at `start` (its first slice or picture header).
static int picture(KeyFrames *k, double start, int key, int leading) {
  double at = k->access_unit_start >= 0 ? k->access_unit_start : start;
  k->access_unit_start = -1;
  int err = 0;
  if (key) {
    err = add_key(k, at, k->pictures);
    k->in_leading_run = 1;
  } else if (leading && k->in_leading_run && k->count > 0) {
    // Shown before the key frame: the key frame's own number moves on.
    k->keys[k->count - 1].display++;
    k->keys[k->count - 1].leading++;
  } else {
    k->in_leading_run = 0;
  }
  k->pictures++;
  return err;
}

// A unit that opens an access unit before its pictures (parameter sets,
// delimiters, sequence and GOP headers): a jump starts there.
static void opens_access_unit(KeyFrames *k, double start) {
  if (k->access_unit_start < 0)
    k->access_unit_start = start;
}

static int header_bytes(enum KeyFrameCodec codec) {
  return codec == KEY_FRAMES_H264 ? 2 : codec == KEY_FRAMES_HEVC ? 3 : 4;
}

static int unit(KeyFrames *k, double start, const uint8_t *h) {
  switch (k->codec) {
  case KEY_FRAMES_H264: {
    int type = h[0] & 0x1f;
    if (type == 7) {
      // Kept until the next start code, then read: the header's last byte
      // is taken in by key_frames_feed as every byte after it.
      k->sps[0] = h[0];
      k->sps_len = 1;
      k->in_sps = 1;
    }
    // first_mb_in_slice is 0 (ue(v) "1") in a picture's first slice.
    if (type >= 1 && type <= 5)
      return (h[1] & 0x80) ? picture(k, start, type == 5, 0) : 0;
    if ((type >= 6 && type <= 9) || (type >= 13 && type <= 18))
      opens_access_unit(k, start);
    return 0;
  }
  case KEY_FRAMES_HEVC: {
    int type = (h[0] >> 1) & 0x3f;
    // first_slice_segment_in_pic_flag; IRAP pictures (16..21) are key
    // frames, RADL and RASL ones (6..9) lead them.
    if (type <= 31)
      return (h[2] & 0x80) ? picture(k, start, type >= 16 && type <= 21,
                                     type >= 6 && type <= 9)
                           : 0;
    if ((type >= 32 && type <= 35) || type == 39 ||
        (type >= 41 && type <= 44) || (type >= 48 && type <= 55))
      opens_access_unit(k, start);
    return 0;
  }
  case KEY_FRAMES_MPEG2:
    if (h[0] == 0xb3 || h[0] == 0xb8) {
      opens_access_unit(k, start);
    } else if (h[0] == 0x00) {
      // A field picture's pair is one frame.
      k->is_second_field = k->expect_field;
      k->expect_field = 0;
      if (k->is_second_field)
        return 0;
      int type = (h[2] >> 3) & 7; // picture_coding_type: 1 I, 2 P, 3 B
      return picture(k, start, type == 1, type == 3);
    } else if (h[0] == 0xb5 && (h[1] >> 4) == 8) {
      // Picture coding extension: picture_structure 3 is a frame.
      if ((h[3] & 3) != 3 && !k->is_second_field)
        k->expect_field = 1;
    }
    return 0;
  }
  return 0;
}

// The sequence parameter set taken in so far ends at a start code: its bytes
// end with the start code's leading zeros (and maybe trailing zeros of its
// own).
static void end_sps(KeyFrames *k) {
  k->in_sps = 0;
  while (k->sps_len > 0 && k->sps[k->sps_len - 1] == 0)
    k->sps_len--;
  if (h264_sps_frame_mbs_only(k->sps, k->sps_len) != 1)
    k->unusable = 1;
}

int key_frames_feed(KeyFrames *k, const uint8_t *bytes, int length) {
  int need = header_bytes(k->codec);
  for (int i = 0; i < length && !k->unusable; i++) {
    uint8_t b = bytes[i];
    if (k->header_need) {
      k->header[k->header_len++] = b;
      if (--k->header_need == 0 && unit(k, k->unit_start, k->header) < 0)
        return -1;
    }
    k->window = (k->window << 8) | b;
    if ((k->window & 0xffffff) == 1) { // 00 00 01
      if (k->in_sps)
        end_sps(k);
      k->unit_start = k->fed + i - 2;
      k->header_len = 0;
      k->header_need = need;
    } else if (k->in_sps && k->sps_len < KEY_FRAMES_SPS_BYTES) {
      k->sps[k->sps_len++] = b;
    }
  }
  k->fed += length;
  return 0;
}

int key_frames_usable(const KeyFrames *k) { return !k->unusable; }

int key_frames_cover(const KeyFrames *k, int frame) {
  return k->pictures > frame + 1 && !k->in_leading_run;
}

const KeyFrame *key_frames_before(const KeyFrames *k, int frame) {
  int lo = 0, hi = k->count; // the first key after `frame` is at hi
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (k->keys[mid].display <= frame)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo > 0 ? &k->keys[lo - 1] : NULL;
}
