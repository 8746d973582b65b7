#pragma once
// The libmpv functions this component calls, reached through a table filled
// when libmpv is loaded at the first file to play rather than at start-up.
// The declarations, and so the signatures, come from libmpv's own headers.
#include <mpv/client.h>
#include <mpv/render_gl.h>
#include <mpv/stream_cb.h>

namespace kinoru {

struct MpvApi {
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminate_destroy;
    decltype(&::mpv_set_option_string) set_option_string;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&::mpv_wait_event) wait_event;
    decltype(&::mpv_command_async) command_async;
    decltype(&::mpv_set_property) set_property;
    decltype(&::mpv_set_property_async) set_property_async;
    decltype(&::mpv_get_property) get_property;
    decltype(&::mpv_get_property_async) get_property_async;
    decltype(&::mpv_observe_property) observe_property;
    decltype(&::mpv_hook_add) hook_add;
    decltype(&::mpv_hook_continue) hook_continue;
    decltype(&::mpv_error_string) error_string;
    decltype(&::mpv_free) free;
    decltype(&::mpv_render_context_create) render_context_create;
    decltype(&::mpv_render_context_free) render_context_free;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&::mpv_render_context_update) render_context_update;
    decltype(&::mpv_render_context_render) render_context_render;
    decltype(&::mpv_render_context_report_swap) render_context_report_swap;
    decltype(&::mpv_stream_cb_add_ro) stream_cb_add_ro;
};

// Loads libmpv on the first call and returns the same table after that.
// Throws KinoruError, in words for the user, when libmpv cannot be loaded;
// the next call tries again.
const MpvApi& mpvApi();

} // namespace kinoru
