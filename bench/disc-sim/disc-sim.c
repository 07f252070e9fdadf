// disc-sim: a read-only pass-through file system with the timing of an
// optical drive, for the benches. Every file and directory of SOURCE gets an
// extent on one line of bytes, laid out as disc mastering lays out an ISO 9660
// volume (directories first, then every file's data in the order of the
// directory records, names sorted by byte value); one head serves every read
// in the order the requests arrive, and each read waits for the time the
// drive would take (disc-model.h).
//
// What costs time: reading file data, and listing a directory (its extent is
// read). What does not: looking a name up, its attributes, opening a file:
// an ISO 9660 directory record carries them, and the operating system keeps
// the records it has read. What was read stays in the kernel's page cache for
// as long as the mount lives, as an operating system keeps what it read from a
// disc; a fresh mount is a cold disc.
//
// Usage: disc-sim [--profile cd|dvd|usb] [--seek-ms MS] [--mb-per-s RATE]
//                 [--stats FILE] [--trace FILE] SOURCE MOUNTPOINT
//        disc-sim --profiles   (prints the profiles as JSON)
// Runs in the foreground until unmounted (fusermount3 -u) or sent SIGTERM;
// then writes its counters as JSON to FILE (--stats).
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include "disc-model.h"

struct extent {
  char *path;  // "/" for the root, "/DICOM/IM000001" below it
  int is_dir;
  uint64_t start, length;
};

static struct {
  char source[PATH_MAX];
  struct disc_profile profile;
  struct extent *extents;  // sorted by path
  size_t count, capacity;
  const char *stats_path;
  FILE *trace;
} disc;

// The head: where the last read ended and when the drive is free again.
static struct {
  pthread_mutex_t lock;
  uint64_t position;
  double free_at_ms;
  double mounted_at_ms;
  uint64_t reads, seeks, listings, bytes;
  double busy_ms;
} head = {.lock = PTHREAD_MUTEX_INITIALIZER};

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_until_ms(double when) {
  struct timespec t = {.tv_sec = (time_t)(when / 1e3)};
  t.tv_nsec = (long)((when - t.tv_sec * 1e3) * 1e6);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) == EINTR) {
  }
}

// Queues a read of `length` bytes at `start` behind every earlier one and
// waits until the drive has done it.
static void use_head(const char *kind, const char *path, uint64_t start, uint64_t offset, uint64_t length) {
  pthread_mutex_lock(&head.lock);
  double now = now_ms();
  double begin = head.free_at_ms > now ? head.free_at_ms : now;
  int seeks = disc_read_seeks(&disc.profile, head.position, start);
  double cost = disc_read_ms(&disc.profile, head.position, start, length);
  head.free_at_ms = begin + cost;
  head.position = start + length;
  head.reads++;
  head.seeks += seeks;
  head.bytes += length;
  head.busy_ms += cost;
  if (kind[0] == 'l') head.listings++;
  if (disc.trace)
    fprintf(disc.trace, "%.1f %s %s %llu %llu %s %.1f\n", begin - head.mounted_at_ms, kind, path,
            (unsigned long long)offset, (unsigned long long)length, seeks ? "seek" : "on", cost);
  double done = head.free_at_ms;
  pthread_mutex_unlock(&head.lock);
  sleep_until_ms(done);
}

static int by_path(const void *a, const void *b) {
  return strcmp(((const struct extent *)a)->path, ((const struct extent *)b)->path);
}

static struct extent *find(const char *path) {
  struct extent key = {.path = (char *)path};
  return bsearch(&key, disc.extents, disc.count, sizeof key, by_path);
}

// Both false when the path would not fit (the caller answers ENAMETOOLONG).
static int source_path(char *out, const char *path) {
  return snprintf(out, PATH_MAX, "%s%s", disc.source, path) < PATH_MAX;
}

static int by_name(const struct dirent **a, const struct dirent **b) { return strcmp((*a)->d_name, (*b)->d_name); }
static int not_dots(const struct dirent *e) { return strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0; }

static struct extent *add(const char *path, int is_dir) {
  if (disc.count == disc.capacity) {
    disc.capacity = disc.capacity ? disc.capacity * 2 : 256;
    disc.extents = realloc(disc.extents, disc.capacity * sizeof *disc.extents);
    if (!disc.extents) abort();
  }
  struct extent *e = &disc.extents[disc.count++];
  *e = (struct extent){.path = strdup(path), .is_dir = is_dir};
  return e;
}

static int child_path(char *out, const char *dir, const char *name) {
  return snprintf(out, PATH_MAX, "%s/%s", strcmp(dir, "/") == 0 ? "" : dir, name) < PATH_MAX;
}

// Directory extents first, breadth first as in the path table; then the
// files' data, directory by directory in the same order, each directory's
// files by name. `*next` is the next free byte.
static int lay_out(uint64_t *next) {
  add("/", 1);
  for (size_t d = 0; d < disc.count; d++) {  // disc.count grows as directories are found
    if (!disc.extents[d].is_dir) continue;
    char dir[PATH_MAX], full[PATH_MAX], child[PATH_MAX];
    snprintf(dir, sizeof dir, "%s", disc.extents[d].path);
    if (!source_path(full, dir)) continue;
    struct dirent **names;
    int n = scandir(full, &names, not_dots, by_name);
    if (n < 0) {
      fprintf(stderr, "disc-sim: cannot list %s: %s\n", full, strerror(errno));
      return -1;
    }
    uint64_t name_bytes = 0;
    for (int i = 0; i < n; i++) {
      struct stat st;
      name_bytes += strlen(names[i]->d_name) + 2;  // ISO 9660 names end in ";1"
      // A disc holds files and directories only: links and the like stay off it.
      if (child_path(child, dir, names[i]->d_name) && source_path(full, child) && lstat(full, &st) == 0 &&
          (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
        struct extent *e = add(child, S_ISDIR(st.st_mode));
        e->length = S_ISDIR(st.st_mode) ? 0 : (uint64_t)st.st_size;
      }
      free(names[i]);
    }
    free(names);
    disc.extents[d].length = disc_directory_bytes((uint64_t)n, name_bytes);
    disc.extents[d].start = *next;
    *next += disc.extents[d].length;
  }
  for (size_t i = 0; i < disc.count; i++) {
    if (disc.extents[i].is_dir) continue;
    disc.extents[i].start = *next;
    *next += disc_sectors_bytes(disc.extents[i].length);
  }
  qsort(disc.extents, disc.count, sizeof *disc.extents, by_path);
  return 0;
}

static void *sim_init(struct fuse_conn_info *conn, struct fuse_config *cfg) {
  // The kernel's page cache stands for the operating system's cache of what
  // it read from the drive: kept across opens, with its read-ahead. It
  // belongs to this mount's inodes, which go with the unmount, so every
  // mount starts cold.
  cfg->direct_io = 0;
  cfg->kernel_cache = 1;
  cfg->auto_cache = 0;
  // Names and attributes are the directory records the OS keeps (free).
  cfg->entry_timeout = cfg->attr_timeout = cfg->negative_timeout = 3600;
  // The kernel's reads of one file reach the drive one after the other, in
  // order, as the block layer would queue them, not as parallel requests
  // that would each seek.
  conn->want &= ~(unsigned)FUSE_CAP_ASYNC_READ;
  head.mounted_at_ms = now_ms();
  head.free_at_ms = head.mounted_at_ms;
  return NULL;
}

static void sim_destroy(void *data) {
  (void)data;
  if (disc.trace) fclose(disc.trace);
  if (!disc.stats_path) return;
  FILE *f = fopen(disc.stats_path, "w");
  if (!f) return;
  fprintf(f,
          "{\"profile\":\"%s\",\"reads\":%llu,\"seeks\":%llu,\"listings\":%llu,"
          "\"bytes\":%llu,\"busyMs\":%.1f,"
          "\"mountedMs\":%.1f}\n",
          disc.profile.name, (unsigned long long)head.reads, (unsigned long long)head.seeks,
          (unsigned long long)head.listings, (unsigned long long)head.bytes, head.busy_ms,
          now_ms() - head.mounted_at_ms);
  fclose(f);
}

static int sim_getattr(const char *path, struct stat *st, struct fuse_file_info *fi) {
  (void)fi;
  char full[PATH_MAX];
  if (!find(path)) return -ENOENT;  // only what was there when the disc was "burnt"
  if (!source_path(full, path)) return -ENAMETOOLONG;
  if (stat(full, st) != 0) return -errno;
  st->st_mode &= ~(mode_t)0222;
  return 0;
}

// A listing reads the directory's extent once per opening of the directory,
// however many times the kernel asks for the entries.
struct listing {
  int read;
};

static int sim_opendir(const char *path, struct fuse_file_info *fi) {
  struct extent *dir = find(path);
  if (!dir || !dir->is_dir) return -ENOTDIR;
  struct listing *l = calloc(1, sizeof *l);
  if (!l) return -ENOMEM;
  fi->fh = (uint64_t)(uintptr_t)l;
  return 0;
}

static int sim_releasedir(const char *path, struct fuse_file_info *fi) {
  (void)path;
  free((void *)(uintptr_t)fi->fh);
  return 0;
}

static int sim_readdir(const char *path, void *buf, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info *fi,
                       enum fuse_readdir_flags flags) {
  (void)offset, (void)flags;
  struct extent *dir = find(path);
  if (!dir || !dir->is_dir) return -ENOTDIR;
  char full[PATH_MAX], child[PATH_MAX];
  if (!source_path(full, path)) return -ENAMETOOLONG;
  struct dirent **names;
  int n = scandir(full, &names, not_dots, by_name);
  if (n < 0) return -errno;
  struct listing *l = (struct listing *)(uintptr_t)fi->fh;
  if (!l->read) use_head("list", path, dir->start, 0, dir->length);
  l->read = 1;
  fill(buf, ".", NULL, 0, 0);
  fill(buf, "..", NULL, 0, 0);
  for (int i = 0; i < n; i++) {
    if (child_path(child, path, names[i]->d_name) && find(child)) fill(buf, names[i]->d_name, NULL, 0, 0);
    free(names[i]);
  }
  free(names);
  return 0;
}

static int sim_open(const char *path, struct fuse_file_info *fi) {
  if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  struct extent *e = find(path);
  if (!e || e->is_dir) return -ENOENT;
  char full[PATH_MAX];
  if (!source_path(full, path)) return -ENAMETOOLONG;
  int fd = open(full, O_RDONLY);
  if (fd < 0) return -errno;
  fi->fh = (uint64_t)fd;
  fi->keep_cache = 1;
  return 0;
}

static int sim_read(const char *path, char *buf, size_t size, off_t offset, struct fuse_file_info *fi) {
  struct extent *e = find(path);
  if (!e) return -ENOENT;
  uint64_t at = (uint64_t)offset;
  uint64_t length = at >= e->length ? 0 : (e->length - at < size ? e->length - at : size);
  if (length) use_head("read", path, e->start + at, at, length);
  ssize_t n = pread((int)fi->fh, buf, length, offset);
  return n < 0 ? -errno : (int)n;
}

static int sim_release(const char *path, struct fuse_file_info *fi) {
  (void)path;
  close((int)fi->fh);
  return 0;
}

static int sim_statfs(const char *path, struct statvfs *st) {
  (void)path;
  return statvfs(disc.source, st) == 0 ? 0 : -errno;
}

static const struct fuse_operations OPERATIONS = {
    .init = sim_init,
    .destroy = sim_destroy,
    .getattr = sim_getattr,
    .opendir = sim_opendir,
    .readdir = sim_readdir,
    .releasedir = sim_releasedir,
    .open = sim_open,
    .read = sim_read,
    .release = sim_release,
    .statfs = sim_statfs,
};

static int usage(void) {
  fprintf(stderr,
          "usage: disc-sim [--profile cd|dvd|usb] [--seek-ms MS] [--mb-per-s RATE] [--stats FILE] [--trace FILE] "
          "SOURCE MOUNTPOINT\n"
          "       disc-sim --profiles\n");
  return 2;
}

static int print_profiles(void) {
  printf("{");
  for (const struct disc_profile *p = DISC_PROFILES; p->name; p++)
    printf("%s\"%s\":{\"label\":\"%s\",\"seekMs\":%g,\"bytesPerMs\":%g}", p == DISC_PROFILES ? "" : ",", p->name,
           p->label, p->seek_ms, p->bytes_per_ms);
  printf("}\n");
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 2 && strcmp(argv[1], "--profiles") == 0) return print_profiles();
  disc.profile = *disc_profile_named("cd");
  int i = 1;
  for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
    const char *value = argv[i + 1];
    if (strcmp(argv[i], "--profile") == 0) {
      const struct disc_profile *p = disc_profile_named(value);
      if (!p) return usage();
      disc.profile = *p;
    } else if (strcmp(argv[i], "--seek-ms") == 0) {
      disc.profile.seek_ms = atof(value);
    } else if (strcmp(argv[i], "--mb-per-s") == 0) {
      disc.profile.bytes_per_ms = atof(value) * 1000;
    } else if (strcmp(argv[i], "--stats") == 0) {
      disc.stats_path = value;
    } else if (strcmp(argv[i], "--trace") == 0) {
      if (!(disc.trace = fopen(value, "w"))) return perror(value), 1;
    } else {
      return usage();
    }
  }
  if (argc - i != 2 || disc.profile.bytes_per_ms <= 0 || disc.profile.seek_ms < 0) return usage();
  if (!realpath(argv[i], disc.source)) return perror(argv[i]), 1;
  if (strcmp(disc.source, "/") == 0) disc.source[0] = '\0';
  uint64_t next = 20 * DISC_SECTOR;  // system area, volume descriptors, path table
  if (lay_out(&next) != 0) return 1;
  char *fuse_argv[] = {argv[0],     "-f", "-o", "ro,allow_other,default_permissions,fsname=disc-sim,subtype=disc-sim",
                       argv[i + 1], NULL};
  return fuse_main(5, fuse_argv, &OPERATIONS, NULL);
}
