#include "disc-model.h"

#include <string.h>

const struct disc_profile DISC_PROFILES[] = {
    {"cd", "CD", 100.0, 6000.0},           // 6 MB/s (about 40x), 100 ms a seek
    {"dvd", "DVD", 100.0, 15000.0},        // 15 MB/s (about 11x)
    {"usb", "USB 2 stick", 1.0, 30000.0},  // a USB 2 stick
    {0},
};

const struct disc_profile *disc_profile_named(const char *name) {
  for (const struct disc_profile *p = DISC_PROFILES; p->name; p++)
    if (strcmp(p->name, name) == 0) return p;
  return 0;
}

static double transfer_ms(const struct disc_profile *p, uint64_t bytes) { return (double)bytes / p->bytes_per_ms; }

int disc_read_seeks(const struct disc_profile *p, uint64_t head, uint64_t start) {
  if (start == head) return 0;
  return !(start > head && transfer_ms(p, start - head) < p->seek_ms);
}

double disc_read_ms(const struct disc_profile *p, uint64_t head, uint64_t start, uint64_t length) {
  double move = 0;
  if (disc_read_seeks(p, head, start))
    move = p->seek_ms;
  else if (start > head)
    move = transfer_ms(p, start - head);
  return move + transfer_ms(p, length);
}

uint64_t disc_sectors_bytes(uint64_t bytes) { return (bytes + DISC_SECTOR - 1) / DISC_SECTOR * DISC_SECTOR; }

uint64_t disc_directory_bytes(uint64_t count, uint64_t name_bytes) {
  uint64_t records = (count + 2) * 34 + name_bytes;  // 33 bytes and the pad, "." and ".." have 1-byte names
  return disc_sectors_bytes(records);
}
