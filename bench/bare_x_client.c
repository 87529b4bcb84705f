// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the key-to-pixel measurement: a plain X client of the window's size that fills a
// bar on every key press and flushes, with no toolkit, no text and no second thread. Whatever a
// toolkit window takes beyond this is its own.
#include <X11/Xlib.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) return 2;
    const int screen = DefaultScreen(display);
    const unsigned long white = WhitePixel(display, screen), black = BlackPixel(display, screen);
    Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 500, 225, 0, black, white);
    XSelectInput(display, window, KeyPressMask | ExposureMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, NULL);
    unsigned keys = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose) {
            XSetForeground(display, gc, black);
            XFillRectangle(display, window, gc, 10, 10, 480, 205);
        } else if (event.type == KeyPress) {
            XSetForeground(display, gc, ++keys % 2 ? white : black);
            XFillRectangle(display, window, gc, 20, 20, 200, 20);
            XFlush(display);
        }
    }
}
