/* A launcher's part in xdg-activation-v1: asks the compositor for an
 * activation token, as a launcher does before it starts a program, and
 * prints it (for XDG_ACTIVATION_TOKEN). Exits 1 when the compositor offers
 * no activation or gives no token. */

#include "shared/platform/xdg-activation-v1-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

/* Stays NULL until global() meets the interface; main() takes NULL after the roundtrip as "not
   offered". */
static struct xdg_activation_v1 *activation;
/* Empty until done() fills it, and main() waits on that. */
static char token[512];

/* Called once for each global the compositor announces. Version 1 is enough for the requests made
   here. */
static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

/* The listener needs a function in this place, though nothing has to be done. */
static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static void done(void *data, struct xdg_activation_token_v1 *t, const char *value)
{
    (void)data;
    (void)t;
    /* Cuts a longer token to 511 bytes and always ends it with a zero. */
    snprintf(token, sizeof token, "%s", value);
}

int main(void)
{
    static const struct wl_registry_listener registry_listener = {global, global_remove};
    static const struct xdg_activation_token_v1_listener token_listener = {done};
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "activation_token: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* The globals arrive as events; without this wait `activation` would still be NULL below. */
    wl_display_roundtrip(display);
    if (!activation) {
        fprintf(stderr, "activation_token: the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    struct xdg_activation_token_v1 *t = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(t, &token_listener, NULL);
    /* Sent after the listener is attached, so that done() is there for the answer. */
    xdg_activation_token_v1_commit(t);
    /* Ends with a token or when the connection fails, which the next test tells apart. */
    while (!token[0] && wl_display_dispatch(display) >= 0) {
    }
    if (!token[0])
        return 1;
    puts(token);
    wl_display_disconnect(display);
    return 0;
}
