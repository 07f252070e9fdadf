// The timing of an optical drive or a slow stick: one head over one line of
// bytes (the medium), a seek to move it, and a transfer rate. Pure functions,
// so that the cost of a read can be checked without a medium.
#ifndef DISC_MODEL_H
#define DISC_MODEL_H

#include <stdint.h>

struct disc_profile {
  const char *name;
  const char *label;
  double seek_ms;       // moving the head anywhere but forward a short way
  double bytes_per_ms;  // sustained transfer
};

// The profile named `name` ("cd", "dvd", "usb"), or NULL.
const struct disc_profile *disc_profile_named(const char *name);

// Every profile, then {0}.
extern const struct disc_profile DISC_PROFILES[];

// Milliseconds to read `length` bytes at `start` with the head at `head`
// (the end of the previous read). Reading on from where the head is costs
// only the transfer. A short way forward the drive reads through the gap
// when that is cheaper than a seek; anywhere else it seeks.
double disc_read_ms(const struct disc_profile *p, uint64_t head, uint64_t start, uint64_t length);

// Whether a read at `start` with the head at `head` costs a seek (see above).
int disc_read_seeks(const struct disc_profile *p, uint64_t head, uint64_t start);

// ISO 9660 keeps media in 2048-byte sectors: every extent starts on one.
#define DISC_SECTOR 2048u
uint64_t disc_sectors_bytes(uint64_t bytes);

// Bytes of the directory extent that lists `count` names of `name_bytes`
// bytes in all: one 33-byte record per name, its name, padded to even
// (DICOM PS3.12 media use ISO 9660 file systems), plus the "." and ".."
// records, in whole sectors.
uint64_t disc_directory_bytes(uint64_t count, uint64_t name_bytes);

#endif
