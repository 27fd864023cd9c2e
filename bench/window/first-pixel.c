// Starts a program and waits until the screen's middle shows something other than black: the
// time from the start to the first picture of a window centred on an empty (black) X screen.
// Prints "PID MILLISECONDS" and leaves the program running. Part of window-bench.sh.
//
//   first-pixel TIMEOUT_SECONDS PROGRAM [ARG ...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: first-pixel TIMEOUT_SECONDS PROGRAM [ARG ...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "first-pixel: no X display\n");
    return 1;
  }
  const double timeout = atof(argv[1]) * 1000;
  Window root = DefaultRootWindow(display);
  const int cx = DisplayWidth(display, DefaultScreen(display)) / 2;
  const int cy = DisplayHeight(display, DefaultScreen(display)) / 2;
  const double start = nowMs();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(2, 1);  // whoever reads this program's output waits for no one else
    execvp(argv[2], argv + 2);
    perror("first-pixel: exec");
    _exit(127);
  }
  if (pid < 0) return 1;
  // A 64 x 64 square in the middle of the screen, read every millisecond.
  for (;;) {
    const double t = nowMs() - start;
    if (t > timeout) {
      printf("%d -1\n", (int)pid);
      return 1;
    }
    XImage* image = XGetImage(display, root, cx - 32, cy - 32, 64, 64, AllPlanes, ZPixmap);
    int lit = 0;
    if (image) {
      for (int y = 0; y < 64 && !lit; y += 4)
        for (int x = 0; x < 64 && !lit; x += 4) lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
      XDestroyImage(image);
    }
    if (lit) {
      printf("%d %.1f\n", (int)pid, nowMs() - start);
      return 0;
    }
    usleep(1000);
  }
}
