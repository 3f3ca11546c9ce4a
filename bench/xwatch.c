/* xwatch: starts a program on an X display and reports when its first pictures appear.
 *
 *   xwatch TIMEOUT_MS PROGRAM [ARGS...]
 *
 * Runs PROGRAM with DISPLAY unchanged and watches the screen from outside, the way a
 * viewer sees it. It prints three times in milliseconds from the moment just before
 * exec, then ends the program with SIGTERM and waits for it:
 *
 *   mapped MS   a window of the screen's full size was mapped
 *   white MS    the top band of the screen shows white (the cleared page)
 *   title MS    the top band shows white and dark pixels together (text on the page)
 *
 * The top band is the middle half of the screen's width and its top tenth, where a
 * centred heading stands. The screen's root must be black (Xvfb -br), so that nothing
 * counts as white before the program has drawn. Exit status 0 when all three were
 * seen, 1 on a timeout or an error, 2 for a bad command line.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static void SleepMs(double ms) {
  struct timespec t;
  t.tv_sec = (time_t)(ms / 1000.0);
  t.tv_nsec = (long)((ms - (double)t.tv_sec * 1000.0) * 1e6);
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

/* One colour channel of a pixel, scaled to 0 ... 255. */
static unsigned Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  unsigned long v = (pixel & mask) >> __builtin_ctzl(mask);
  const unsigned long max = mask >> __builtin_ctzl(mask);
  return (unsigned)(v * 255 / max);
}

/* Looks at the band: sets *white when a pixel is white, *dark when one is dark. */
static int ScanBand(Display* d, Window root, int x, int y, int w, int h, int* white, int* dark) {
  XImage* img = XGetImage(d, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return 0;
  *white = *dark = 0;
  for (int row = 0; row < h && !(*white && *dark); ++row)
    for (int col = 0; col < w; ++col) {
      const unsigned long p = XGetPixel(img, col, row);
      const unsigned r = Channel(p, img->red_mask), g = Channel(p, img->green_mask),
                     b = Channel(p, img->blue_mask);
      if (r > 240 && g > 240 && b > 240) *white = 1;
      if (r < 64 && g < 64 && b < 64) *dark = 1;
    }
  XDestroyImage(img);
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: xwatch TIMEOUT_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const double timeout = atof(argv[1]);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xwatch: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  const int sw = DisplayWidth(d, screen), sh = DisplayHeight(d, screen);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const double start = NowMs();
  const pid_t child = fork();
  if (child < 0) {
    perror("xwatch: fork");
    return 1;
  }
  if (child == 0) {
    close(ConnectionNumber(d));
    execvp(argv[2], argv + 2);
    perror("xwatch: exec");
    _exit(127);
  }

  double mapped = -1, white = -1, title = -1;
  int status = 0, exited = 0;
  while (title < 0 && NowMs() - start < timeout) {
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type == MapNotify && mapped < 0) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, ev.xmap.window, &a) && a.width >= sw && a.height >= sh)
          mapped = NowMs() - start;
      }
    }
    if (mapped >= 0) {
      int w = 0, k = 0;
      if (ScanBand(d, root, sw / 4, 0, sw / 2, sh / 10, &w, &k)) {
        const double t = NowMs() - start;
        if (w && white < 0) white = t;
        if (w && k) title = t;
      }
    }
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = 1;
      break;
    }
    SleepMs(0.5);
  }
  if (!exited) {
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
  }
  XCloseDisplay(d);
  printf("mapped %.1f\nwhite %.1f\ntitle %.1f\n", mapped, white, title);
  if (title < 0) {
    fprintf(stderr, "xwatch: %s\n", exited ? "the program ended before its title page showed" : "timed out");
    return 1;
  }
  return 0;
}
