/* mapwatch [-t SECONDS] PROGRAM [ARGS...]: starts PROGRAM and prints "PID MS"
 * when its first top-level window is mapped, MS being the milliseconds from
 * the start, then exits and leaves the program running. Event-driven
 * (MapNotify on the root window), so the figure has no polling steps in it.
 * When the program ends first, or shows no window within SECONDS (default
 * 30; it is then ended), mapwatch says so and exits with 1. */
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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
    double limit_ms = 30e3;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "-t") == 0) {
        limit_ms = atof(argv[2]) * 1e3;
        first = 3;
    }
    if (argc <= first || limit_ms <= 0) {
        fprintf(stderr, "usage: mapwatch [-t SECONDS] PROGRAM [ARGS...]\n");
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
        execvp(argv[first], argv + first);
        _exit(127);
    }
    /* Waiting on the connection with a short time-out, not in
     * xcb_wait_for_event: a program that dies before mapping a window sends
     * no event that would wake us. */
    struct pollfd x = {xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t *e;
        while ((e = xcb_poll_for_event(c))) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const xcb_map_notify_event_t *m = (const xcb_map_notify_event_t *)e;
                if (m->event == screen->root && window_pid(c, pid_atom, m->window) == child) {
                    printf("%d %.1f\n", (int)child, now_ms() - t0);
                    free(e);
                    return 0;
                }
            }
            free(e);
        }
        if (xcb_connection_has_error(c)) {
            fprintf(stderr, "mapwatch: lost the display\n");
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "mapwatch: %s ended before showing a window\n", argv[first]);
            return 1;
        }
        if (now_ms() - t0 > limit_ms) {
            fprintf(stderr, "mapwatch: %s showed no window within %.0f s\n", argv[first], limit_ms / 1e3);
            break;
        }
        poll(&x, 1, 20);
    }
    /* Nobody else knows its process id: end it rather than leave it behind. */
    kill(child, SIGTERM);
    for (int i = 0; i < 50 && waitpid(child, NULL, WNOHANG) != child; ++i)
        usleep(100000);
    if (waitpid(child, NULL, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    return 1;
}
