/* Preloaded into a program under study: when the program asks the X server to map its first window,
   prints how long after the program's start that was (from this library's load, just before main)
   and, with STOP_AT_FIRST_MAP set, ends the program there, so that a profiler records exactly the work
   done before the first window is shown.

   With STARTUP_TIMELINE=<file> set, it also appends one line "<ms> <event>" per event to that file, ms
   counted from this library's load: "dlopen begin <library>" and "dlopen end <library>" (base names),
   "xcb_connect begin", "xcb_connect end" and "first map", then a line "end". The program can add
   events of its own by declaring
       extern "C" void startup_mark(const char* event) __attribute__((weak));
   and calling it when its address is not null (it is null when this library is not loaded).
   The events are kept in memory and written at the first map by the process that maps, so wrappers
   such as timeout, and helper programs that show no window, write nothing; events after the first map
   are not kept. A library opened through this dlopen() is searched for as if this library had asked
   for it, so a bare name is not looked for in the calling library's DT_RUNPATH. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct {
  unsigned int sequence;
} xcb_void_cookie_t;

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static double loaded;     /* 0 until this library's constructor, or an earlier event, ran */
static char* timeline;    /* the file asked for, or null */
static void Start(void) { /* before main, on one thread */
  if (loaded) return;
  loaded = NowMs();
  const char* file = getenv("STARTUP_TIMELINE");
  if (file && *file) timeline = strdup(file);
}
__attribute__((constructor)) static void Loaded(void) { Start(); }

enum { kMaxEvents = 1024, kMaxName = 120 };
static struct {
  double ms;
  char name[kMaxName];
} events[kMaxEvents];
static int count;
static int ended; /* the first map came: no more events are kept */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static void Keep(double ms, const char* event, const char* detail) {
  pthread_mutex_lock(&lock);
  if (!ended && count < kMaxEvents) {
    char* name = events[count].name;
    snprintf(name, kMaxName, "%s%s%s", event, detail ? " " : "", detail ? detail : "");
    for (char* c = name; *c; ++c)
      if ((unsigned char)*c < ' ') *c = ' '; /* one line per event, whatever the name */
    events[count++].ms = ms;
  }
  pthread_mutex_unlock(&lock);
}

static void Mark(const char* event, const char* detail) {
  Start();
  if (timeline) Keep(NowMs() - loaded, event, detail);
}

/* Ends the timeline with the first map and appends it to the file in one write(). */
static void WriteTimeline(double mapped) {
  if (!timeline) return;
  Keep(mapped, "first map", NULL);
  pthread_mutex_lock(&lock);
  ended = 1;
  pthread_mutex_unlock(&lock);
  static char text[kMaxEvents * (kMaxName + 20) + 8]; /* room for every line at its longest */
  size_t n = 0;
  for (int i = 0; i < count; ++i) n += snprintf(text + n, sizeof text - n, "%.3f %s\n", events[i].ms, events[i].name);
  n += snprintf(text + n, sizeof text - n, "end\n");
  const int fd = open(timeline, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, text, n) != (ssize_t)n) perror(timeline);
  if (fd >= 0) close(fd);
}

void startup_mark(const char* event) { Mark(event ? event : "(null)", NULL); }

void* dlopen(const char* file, int mode) {
  static void* (*real)(const char*, int);
  if (!real) real = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
  if (!file) return real(file, mode); /* the program itself: nothing is loaded */
  const char* slash = strrchr(file, '/');
  const char* name = slash ? slash + 1 : file;
  Mark("dlopen begin", name);
  void* handle = real(file, mode);
  Mark("dlopen end", name);
  return handle;
}

xcb_connection_t* xcb_connect(const char* display, int* screen) {
  static xcb_connection_t* (*real)(const char*, int*);
  if (!real) real = (xcb_connection_t * (*)(const char*, int*)) dlsym(RTLD_NEXT, "xcb_connect");
  Mark("xcb_connect begin", NULL);
  xcb_connection_t* connection = real(display, screen);
  Mark("xcb_connect end", NULL);
  return connection;
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, uint32_t window) {
  static xcb_void_cookie_t (*real)(xcb_connection_t*, uint32_t);
  static int mapped;
  if (!real) real = (xcb_void_cookie_t(*)(xcb_connection_t*, uint32_t))dlsym(RTLD_NEXT, "xcb_map_window");
  if (!__atomic_fetch_add(&mapped, 1, __ATOMIC_RELAXED)) {
    const double ms = NowMs() - loaded;
    WriteTimeline(ms);
    fprintf(stderr, "first map %.2f ms after start\n", ms);
    if (getenv("STOP_AT_FIRST_MAP")) _exit(0);
  }
  return real(c, window);
}
