#include "MpvApi.h"

#include "common/SharedLibrary.h"

namespace kinoru {

namespace {

MpvApi loadMpv()
{
    // The library's major version follows the major version of the client API
    // the headers describe, so this opens the libmpv they were written for.
    static_assert(runtimeLibrary(RuntimeLibraryId::Mpv).soVersion == MPV_CLIENT_API_VERSION >> 16);
    const SharedLibrary library(RuntimeLibraryId::Mpv, QStringLiteral("再生エンジン (libmpv) を使えません。"));
    MpvApi api{};
    library.resolve(api.create, "mpv_create");
    library.resolve(api.initialize, "mpv_initialize");
    library.resolve(api.terminate_destroy, "mpv_terminate_destroy");
    library.resolve(api.set_option_string, "mpv_set_option_string");
    library.resolve(api.set_wakeup_callback, "mpv_set_wakeup_callback");
    library.resolve(api.wait_event, "mpv_wait_event");
    library.resolve(api.command_async, "mpv_command_async");
    library.resolve(api.set_property, "mpv_set_property");
    library.resolve(api.set_property_async, "mpv_set_property_async");
    library.resolve(api.get_property, "mpv_get_property");
    library.resolve(api.get_property_async, "mpv_get_property_async");
    library.resolve(api.observe_property, "mpv_observe_property");
    library.resolve(api.hook_add, "mpv_hook_add");
    library.resolve(api.hook_continue, "mpv_hook_continue");
    library.resolve(api.error_string, "mpv_error_string");
    library.resolve(api.free, "mpv_free");
    library.resolve(api.render_context_create, "mpv_render_context_create");
    library.resolve(api.render_context_free, "mpv_render_context_free");
    library.resolve(api.render_context_set_update_callback, "mpv_render_context_set_update_callback");
    library.resolve(api.render_context_update, "mpv_render_context_update");
    library.resolve(api.render_context_render, "mpv_render_context_render");
    library.resolve(api.render_context_report_swap, "mpv_render_context_report_swap");
    library.resolve(api.stream_cb_add_ro, "mpv_stream_cb_add_ro");
    return api;
}

} // namespace

const MpvApi& mpvApi()
{
    // Filled once; it only stands in for what the dynamic linker would have
    // bound at start-up, so it holds no state of the program's own.
    static const MpvApi api = loadMpv();
    return api;
}

} // namespace kinoru
