// Reads an H.264 sequence parameter set far enough to tell whether its
// pictures are all frames: ITU-T H.264 section 7.3.2.1.1, up to
// frame_mbs_only_flag.
#ifndef ZEL_H264_SPS_H
#define ZEL_H264_SPS_H

#include <stdint.h>

// `nal` is the whole NAL unit (its header byte first, emulation prevention
// bytes still in). Returns frame_mbs_only_flag (1: frames only, 0: field
// pictures or field macroblock pairs may occur), or -1 when the set is not
// one or cannot be read.
int h264_sps_frame_mbs_only(const uint8_t *nal, int length);

#endif
