/* mapwatch PROGRAM [ARGS...]: starts PROGRAM and prints "PID MS" when its
 * first top-level window is mapped, MS being the milliseconds from the start,
 * then exits and leaves the program running. Event-driven (MapNotify on the
 * root window), so the figure has no polling steps in it. */
#include <xcb/xcb.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static long window_pid(xcb_connection_t *c, xcb_atom_t pid_atom, xcb_window_t w)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pid_atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
    long pid = -1;
    if (r && xcb_get_property_value_length(r) == 4)
        pid = *(unsigned int *)xcb_get_property_value(r);
    free(r);
    return pid;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: mapwatch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), NULL);
    const xcb_atom_t pid_atom = a ? a->atom : XCB_ATOM_NONE;
    free(a);
    xcb_flush(c);

    const double t0 = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        /* Not xcb_disconnect: it would shut the shared socket down for us too. */
        close(xcb_get_file_descriptor(c));
        /* Our caller reads our output to its end: the program must not hold it. */
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    xcb_generic_event_t *e;
    while ((e = xcb_wait_for_event(c))) {
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const xcb_map_notify_event_t *m = (const xcb_map_notify_event_t *)e;
            if (m->event == screen->root && window_pid(c, pid_atom, m->window) == child) {
                printf("%d %.1f\n", (int)child, now_ms() - t0);
                free(e);
                return 0;
            }
        }
        free(e);
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "mapwatch: %s ended before showing a window\n", argv[1]);
            return 1;
        }
    }
    return 1;
}
