// The drive's timing model on a table of reads (no medium, no clock).
#include <math.h>
#include <stdio.h>

#include "disc-model.h"

struct read_case {
  const char *what, *profile;
  uint64_t head, start, length;
  double ms;
  int seeks;
};

static const struct read_case READS[] = {
    {"reading on costs the transfer alone", "cd", 4096, 4096, 6000, 1.0, 0},
    {"going back seeks", "cd", 600000, 0, 6000, 101.0, 1},
    {"a short way forward reads through the gap", "cd", 0, 300000, 6000, 51.0, 0},
    {"as far forward as a seek takes seeks", "cd", 0, 600000, 6000, 101.0, 1},
    {"far forward seeks", "cd", 0, 50000000, 0, 100.0, 1},
    {"a DVD transfers faster", "dvd", 0, 0, 15000000, 1000.0, 0},
    {"a stick seeks in a millisecond", "usb", 1000000, 0, 30000, 2.0, 1},
    {"the stick reads a 15 kB gap through", "usb", 0, 15000, 0, 0.5, 0},
};

int main(void) {
  int failed = 0;
  for (unsigned i = 0; i < sizeof READS / sizeof READS[0]; i++) {
    const struct read_case *c = &READS[i];
    const struct disc_profile *p = disc_profile_named(c->profile);
    double ms = disc_read_ms(p, c->head, c->start, c->length);
    int seeks = disc_read_seeks(p, c->head, c->start);
    if (fabs(ms - c->ms) > 1e-9 || seeks != c->seeks) {
      fprintf(stderr, "FAIL %s: %.3f ms, seeks %d (expected %.3f ms, %d)\n", c->what, ms, seeks, c->ms, c->seeks);
      failed++;
    }
  }
  struct {
    uint64_t count, name_bytes, bytes;
  } dirs[] = {{0, 0, 2048}, {58, 0, 2048}, {59, 0, 4096}, {1000, 10000, 45056}};
  for (unsigned i = 0; i < sizeof dirs / sizeof dirs[0]; i++) {
    uint64_t bytes = disc_directory_bytes(dirs[i].count, dirs[i].name_bytes);
    if (bytes != dirs[i].bytes) {
      fprintf(stderr, "FAIL directory of %llu names: %llu bytes (expected %llu)\n", (unsigned long long)dirs[i].count,
              (unsigned long long)bytes, (unsigned long long)dirs[i].bytes);
      failed++;
    }
  }
  if (disc_profile_named("floppy")) {
    fprintf(stderr, "FAIL an unknown profile was found\n");
    failed++;
  }
  printf("disc model: %s\n", failed ? "FAILED" : "ok");
  return failed != 0;
}
