// The key frames of an elementary stream (H.264, HEVC, MPEG-2 video), found
// by reading its start codes and picture headers without decoding: where each
// key frame's access unit begins and the number, in display order, of the
// key frame itself. An elementary stream carries no timestamps, so this is
// what lets a jump far into one decode from the key frame before its target
// instead of from the stream's start.
#ifndef ZEL_KEY_FRAMES_H
#define ZEL_KEY_FRAMES_H

#include <stdint.h>

enum KeyFrameCodec { KEY_FRAMES_H264, KEY_FRAMES_HEVC, KEY_FRAMES_MPEG2 };

// The bytes of an H.264 sequence parameter set kept to read it; the fields
// read lie well within them (a longer set's tail is not needed).
enum { KEY_FRAMES_SPS_BYTES = 4096 };

typedef struct KeyFrame {
  double position; // the byte where its access unit starts
  int display;     // its number in display order
  int leading;     // pictures after it in decode order shown before it
} KeyFrame;

typedef struct KeyFrames {
  enum KeyFrameCodec codec;
  KeyFrame *keys;
  int count, capacity;
  // The scan so far: bytes fed, the last four of them, the header bytes
  // wanted after the last start code, pictures counted in decode order.
  double fed;
  uint32_t window;
  uint8_t header[4];
  int header_len, header_need;
  double unit_start, access_unit_start;
  int pictures;
  int in_leading_run;  // the last key frame's leading pictures follow
  int expect_field;    // MPEG-2: the second field of a frame comes next
  int is_second_field; // MPEG-2: the picture being read is a second field
  // H.264: the sequence parameter set being read (its bytes up to the next
  // start code), and whether the index cannot be trusted: a sequence that
  // may code fields as pictures of their own, or one that could not be read.
  uint8_t sps[KEY_FRAMES_SPS_BYTES];
  int sps_len, in_sps;
  int unusable;
} KeyFrames;

// At most this many key frames are kept: beyond it every second one is
// dropped, so a jump decodes a little further but the index stays small.
enum { KEY_FRAMES_MAX = 4096 };

void key_frames_init(KeyFrames *k, enum KeyFrameCodec codec);
void key_frames_free(KeyFrames *k);
// Scans the next `length` bytes of the stream; returns 0, or -1 out of memory.
// Once the index is unusable, the bytes are not scanned.
int key_frames_feed(KeyFrames *k, const uint8_t *bytes, int length);
// Whether the index may be used for jumps: false for H.264 whose sequence
// allows field pictures (two pictures make one frame there, which the count
// of first slices does not see) or whose sequence parameter set was unreadable.
int key_frames_usable(const KeyFrames *k);
// Whether frame `frame` is covered: its key frame and that key frame's
// leading pictures have all been scanned.
int key_frames_cover(const KeyFrames *k, int frame);
// The last key frame at or before display number `frame`, or NULL.
const KeyFrame *key_frames_before(const KeyFrames *k, int frame);

#endif
