#include "h264_sps.h"

// A reader of the payload's bits that skips emulation prevention bytes (the
// 03 of 00 00 03) as it goes. Reading past the end sets `failed`.
typedef struct Bits {
  const uint8_t *bytes;
  int length, at, bit, zeros, failed;
} Bits;

static int next_byte(Bits *b) {
  if (b->at < b->length && b->zeros >= 2 && b->bytes[b->at] == 3) {
    b->at++;
    b->zeros = 0;
  }
  if (b->at >= b->length) {
    b->failed = 1;
    return -1;
  }
  b->zeros = b->bytes[b->at] == 0 ? b->zeros + 1 : 0;
  return b->at;
}

static int read_bit(Bits *b) {
  if (b->failed)
    return 0;
  if (b->bit == 0 && next_byte(b) < 0)
    return 0;
  int value = (b->bytes[b->at] >> (7 - b->bit)) & 1;
  if (++b->bit == 8) {
    b->bit = 0;
    b->at++;
  }
  return value;
}

static uint32_t read_bits(Bits *b, int n) {
  uint32_t value = 0;
  while (n-- > 0)
    value = (value << 1) | (uint32_t)read_bit(b);
  return value;
}

// ue(v): an unsigned exp-Golomb code; one longer than 32 bits fails.
static uint32_t read_ue(Bits *b) {
  int zeros = 0;
  while (!b->failed && read_bit(b) == 0)
    if (++zeros > 31) {
      b->failed = 1;
      return 0;
    }
  return ((1u << zeros) - 1) + read_bits(b, zeros);
}

// se(v): a signed exp-Golomb code.
static int32_t read_se(Bits *b) {
  uint32_t code = read_ue(b);
  return (code & 1) ? (int32_t)((code + 1) / 2) : -(int32_t)(code / 2);
}

static void skip_scaling_list(Bits *b, int size) {
  int last = 8, next = 8;
  for (int j = 0; j < size && !b->failed; j++) {
    if (next != 0) {
      int32_t delta = read_se(b);
      if (delta < -128 || delta > 127) {
        b->failed = 1;
        return;
      }
      next = (last + delta + 256) % 256;
    }
    last = next == 0 ? last : next;
  }
}

// The profiles whose sets carry chroma format, bit depths and scaling lists.
static int high_profile(uint32_t profile) {
  switch (profile) {
  case 100:
  case 110:
  case 122:
  case 244:
  case 44:
  case 83:
  case 86:
  case 118:
  case 128:
  case 138:
  case 139:
  case 134:
  case 135:
    return 1;
  default:
    return 0;
  }
}

int h264_sps_frame_mbs_only(const uint8_t *nal, int length) {
  if (length < 1 || (nal[0] & 0x1f) != 7)
    return -1;
  Bits bits = {nal, length, 1, 0, 0, 0};
  Bits *b = &bits;
  uint32_t profile = read_bits(b, 8);
  read_bits(b, 16);    // constraint flags, level_idc
  if (read_ue(b) > 31) // seq_parameter_set_id
    return -1;
  if (high_profile(profile)) {
    uint32_t chroma_format = read_ue(b);
    if (chroma_format > 3)
      return -1;
    if (chroma_format == 3)
      read_bit(b);                        // separate_colour_plane_flag
    if (read_ue(b) > 6 || read_ue(b) > 6) // bit depths of luma and chroma - 8
      return -1;
    read_bit(b);       // qpprime_y_zero_transform_bypass_flag
    if (read_bit(b)) { // seq_scaling_matrix_present_flag
      int lists = chroma_format != 3 ? 8 : 12;
      for (int i = 0; i < lists && !b->failed; i++)
        if (read_bit(b))
          skip_scaling_list(b, i < 6 ? 16 : 64);
    }
  }
  if (read_ue(b) > 12) // log2_max_frame_num_minus4
    return -1;
  uint32_t poc_type = read_ue(b);
  if (poc_type == 0) {
    if (read_ue(b) > 12) // log2_max_pic_order_cnt_lsb_minus4
      return -1;
  } else if (poc_type == 1) {
    read_bit(b); // delta_pic_order_always_zero_flag
    read_se(b);  // offset_for_non_ref_pic
    read_se(b);  // offset_for_top_to_bottom_field
    uint32_t cycle = read_ue(b);
    if (cycle > 255)
      return -1;
    for (uint32_t i = 0; i < cycle && !b->failed; i++)
      read_se(b); // offset_for_ref_frame
  } else if (poc_type != 2) {
    return -1;
  }
  read_ue(b);  // max_num_ref_frames
  read_bit(b); // gaps_in_frame_num_value_allowed_flag
  read_ue(b);  // pic_width_in_mbs_minus1
  read_ue(b);  // pic_height_in_map_units_minus1
  int frame_mbs_only = read_bit(b);
  return b->failed ? -1 : frame_mbs_only;
}
