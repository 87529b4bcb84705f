// SPDX-License-Identifier: GPL-3.0-or-later
// A pointer for tests under a wlroots compositor, which has none when it runs headless: the
// compositor's virtual-pointer protocol, driven by commands on standard input, one a line:
//   move X Y     the pointer to X,Y of the WIDTHxHEIGHT output
//   drag X Y     with the left button down, to X,Y in steps at the pace of a hand, then up
// Start it before the program under test, so that the program finds a pointer on the seat
// when it starts (it does not notice one that comes later in time for the first events).
// Usage: wayland_pointer WIDTH HEIGHT < commands
// Only the few requests this tool sends are described; the compositor checks them.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>

static const struct wl_interface virtual_pointer_interface;

static const struct wl_interface* no_types[] = {NULL, NULL, NULL, NULL, NULL};
static const struct wl_interface* create_types[] = {&wl_seat_interface, &virtual_pointer_interface};

// The requests in their protocol order: the index is the opcode.
enum { Motion, MotionAbsolute, Button, Axis, Frame, AxisSource, AxisStop, AxisDiscrete, Destroy };
static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},   {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},   {"axis", "uuf", no_types},
    {"frame", "", no_types},       {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types}, {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
static const struct wl_interface virtual_pointer_interface = {"zwlr_virtual_pointer_v1", 1, 9,
                                                              pointer_requests,          0, NULL};

enum { CreateVirtualPointer, ManagerDestroy };
static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", no_types},
};
static const struct wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, NULL};

struct Globals {
    struct wl_seat* seat;
    struct wl_proxy* manager;
};

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)version;
    struct Globals* g = data;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !g->seat)
        g->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, manager_interface.name) == 0)
        g->manager = wl_registry_bind(registry, name, &manager_interface, 1);
}

static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static uint32_t Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void Send(struct wl_display* display, struct wl_proxy* pointer, int x, int y, uint32_t width,
                 uint32_t height) {
    wl_proxy_marshal(pointer, MotionAbsolute, Now(), (uint32_t)x, (uint32_t)y, width, height);
    wl_proxy_marshal(pointer, Frame);
    wl_display_roundtrip(display);
}

static void Press(struct wl_display* display, struct wl_proxy* pointer, uint32_t state) {
    wl_proxy_marshal(pointer, Button, Now(), 0x110 /* BTN_LEFT */, state);
    wl_proxy_marshal(pointer, Frame);
    wl_display_roundtrip(display);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: wayland_pointer WIDTH HEIGHT < commands\n");
        return 2;
    }
    const uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wayland_pointer: no Wayland display\n");
        return 1;
    }
    struct Globals g = {NULL, NULL};
    static const struct wl_registry_listener listener = {Global, GlobalRemove};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.manager) {
        fprintf(stderr, "wayland_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    struct wl_proxy* pointer = wl_proxy_marshal_constructor(
        g.manager, CreateVirtualPointer, &virtual_pointer_interface, g.seat, NULL);
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    int atX = 0, atY = 0;
    char line[128], command[16];
    int x, y;
    while (fgets(line, sizeof line, stdin)) {
        if (sscanf(line, "%15s %d %d", command, &x, &y) != 3) continue;
        if (strcmp(command, "move") == 0) {
            Send(display, pointer, x, y, width, height);
        } else if (strcmp(command, "drag") == 0) {
            Press(display, pointer, 1);
            const int steps = 40;
            for (int i = 1; i <= steps; ++i) {
                usleep(15000); // the client asks the compositor to move meanwhile
                Send(display, pointer, atX + (x - atX) * i / steps, atY + (y - atY) * i / steps,
                     width, height);
            }
            Press(display, pointer, 0);
        } else {
            continue;
        }
        atX = x;
        atY = y;
        printf("done %s\n", command);
        fflush(stdout);
    }
    wl_proxy_marshal(pointer, Destroy);
    wl_proxy_destroy(pointer);
    const int failed = wl_display_roundtrip(display) < 0;
    wl_display_disconnect(display);
    return failed;
}
