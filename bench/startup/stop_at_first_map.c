/* Preloaded into a program under study: when the program asks the X server to map its first window,
   prints how long after the program's start that was (from this library's load, just before main)
   and, with STOP_AT_FIRST_MAP set, ends the program there, so that a profiler records exactly the work
   done before the first window is shown. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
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

static double loaded;
__attribute__((constructor)) static void Loaded(void) { loaded = NowMs(); }

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, uint32_t window) {
  static xcb_void_cookie_t (*real)(xcb_connection_t*, uint32_t);
  static int mapped;
  if (!real) real = (xcb_void_cookie_t(*)(xcb_connection_t*, uint32_t))dlsym(RTLD_NEXT, "xcb_map_window");
  if (!mapped++) {
    fprintf(stderr, "first map %.2f ms after start\n", NowMs() - loaded);
    if (getenv("STOP_AT_FIRST_MAP")) _exit(0);
  }
  return real(c, window);
}
