// SPDX-License-Identifier: GPL-3.0-or-later
// The search provider's bus object, over sd-bus: the library the session
// already has loaded in every process that talks to systemd, small, without a
// main loop or type system of its own to start, so that a cold start and the
// resident memory stay small.

#include "search/provider_service.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include "platform/os/codepage.h"
#include "search/window_launch.h"

namespace {

// Plasma's match types (KRunner ranks by type, then relevance): a result for
// exactly what was typed.
constexpr int KRunnerExactMatch = 100;
constexpr std::string_view ResultIcon = "numora";

struct Provider {
    const ProviderSettings& settings;
    sd_event* event = nullptr;
    sd_bus* bus = nullptr;
    sd_event_source* idle = nullptr;
};

Provider& Of(void* userdata) {
    return *static_cast<Provider*>(userdata);
}

// Reads an "as" of terms into terms; stops reading at the first term that
// makes them too long, leaving the rest unread.
int ReadTerms(sd_bus_message* m, TermCollector& terms) {
    int r = sd_bus_message_enter_container(m, 'a', "s");
    if (r < 0) return r;
    const char* term = nullptr;
    while ((r = sd_bus_message_read_basic(m, 's', &term)) > 0)
        if (!terms.Add(term)) return 0;
    if (r < 0) return r;
    return sd_bus_message_exit_container(m);
}

// Closes a container opened on reply with the results of the expression, if any.
int AppendResultIds(sd_bus_message* reply, const Provider& p,
                    std::optional<std::string_view> expression) {
    int r = sd_bus_message_open_container(reply, 'a', "s");
    if (r < 0) return r;
    if (expression)
        for (const SearchResult& result : AnswerExpression(p.settings.language, *expression))
            if ((r = sd_bus_message_append_basic(reply, 's', result.id.c_str())) < 0) return r;
    return sd_bus_message_close_container(reply);
}

int ReplyResultSet(sd_bus_message* m, const Provider& p, const TermCollector& terms) {
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0) r = AppendResultIds(reply, p, terms.Expression());
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

// ---- org.gnome.Shell.SearchProvider2

int GetInitialResultSet(sd_bus_message* m, void* userdata, sd_bus_error*) {
    TermCollector terms;
    int r = ReadTerms(m, terms);
    if (r < 0) return r;
    return ReplyResultSet(m, Of(userdata), terms);
}

// The earlier results are not needed: a new set costs less than filtering them.
int GetSubsearchResultSet(sd_bus_message* m, void* userdata, sd_bus_error*) {
    int r = sd_bus_message_skip(m, "as");
    if (r < 0) return r;
    TermCollector terms;
    if ((r = ReadTerms(m, terms)) < 0) return r;
    return ReplyResultSet(m, Of(userdata), terms);
}

int AppendEntry(sd_bus_message* reply, const char* key, const char* value) {
    int r = sd_bus_message_open_container(reply, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(reply, "sv", key, "s", value);
    if (r >= 0) r = sd_bus_message_close_container(reply);
    return r;
}

int AppendMeta(sd_bus_message* reply, const SearchResult& result) {
    int r = sd_bus_message_open_container(reply, 'a', "{sv}");
    if (r >= 0) r = AppendEntry(reply, "id", result.id.c_str());
    if (r >= 0) r = AppendEntry(reply, "name", result.title.c_str());
    if (r >= 0) r = AppendEntry(reply, "description", result.description.c_str());
    if (r >= 0) r = AppendEntry(reply, "gicon", ResultIcon.data());
    // The shell copies this itself when the result is chosen.
    if (r >= 0) r = AppendEntry(reply, "clipboardText", result.clipboard.c_str());
    if (r >= 0) r = sd_bus_message_close_container(reply);
    return r;
}

// Ids of one query name one expression: it is evaluated once for all of them.
// An id that stands for no result is left out.
int GetResultMetas(sd_bus_message* m, void* userdata, sd_bus_error*) {
    const Provider& p = Of(userdata);
    int r = sd_bus_message_enter_container(m, 'a', "s");
    if (r < 0) return r;
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(m, &reply)) < 0) return r;
    r = sd_bus_message_open_container(reply, 'a', "a{sv}");
    std::string lastExpression;
    std::vector<SearchResult> answer;
    bool answered = false;
    const char* id = nullptr;
    while (r >= 0 && (r = sd_bus_message_read_basic(m, 's', &id)) > 0) {
        const std::optional<ResultIdParts> parts = ParseResultId(id);
        if (!parts) continue;
        if (!answered || parts->expression != lastExpression) {
            lastExpression = parts->expression;
            answer = AnswerExpression(p.settings.language, lastExpression);
            answered = true;
        }
        for (const SearchResult& result : answer)
            if (result.mode == parts->mode && (r = AppendMeta(reply, result)) < 0) break;
    }
    if (r >= 0) r = sd_bus_message_close_container(reply);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

// The shell has copied the result's clipboard text already; there is nothing
// left to do but to say whether the result was one of ours.
int ActivateResult(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    const char* id = nullptr;
    int r = sd_bus_message_read_basic(m, 's', &id);
    if (r < 0) return r;
    if (!ResultOfId(Of(userdata).settings.language, id))
        return sd_bus_error_setf(error, UnknownResultError.data(), "no result %.80s", id);
    return sd_bus_reply_method_return(m, "");
}

int OpenWindow(const Provider& p, std::string_view expression, sd_bus_error* error) {
    if (int fault = StartWindow(p.settings.windowProgram, expression))
        return sd_bus_error_setf(error, CannotStartError.data(), "cannot start %s: %s",
                                 p.settings.windowProgram.c_str(), std::strerror(fault));
    return 0;
}

int LaunchSearch(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    TermCollector terms;
    int r = ReadTerms(m, terms);
    if (r < 0) return r;
    // Terms too long for the input line open the window empty.
    if ((r = OpenWindow(Of(userdata), terms.Expression().value_or(""), error)) < 0) return r;
    return sd_bus_reply_method_return(m, "");
}

// ---- org.kde.krunner1

int Match(sd_bus_message* m, void* userdata, sd_bus_error*) {
    const Provider& p = Of(userdata);
    const char* query = nullptr;
    int r = sd_bus_message_read_basic(m, 's', &query);
    if (r < 0) return r;
    sd_bus_message* reply = nullptr;
    if ((r = sd_bus_message_new_method_return(m, &reply)) < 0) return r;
    r = sd_bus_message_open_container(reply, 'a', "(sssida{sv})");
    double relevance = 1.0;
    for (const SearchResult& result : AnswerExpression(p.settings.language, query)) {
        if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "sssida{sv}");
        if (r >= 0)
            r = sd_bus_message_append(reply, "sssid", result.id.c_str(), result.title.c_str(),
                                      ResultIcon.data(), KRunnerExactMatch, relevance);
        if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "{sv}");
        if (r >= 0) r = AppendEntry(reply, "subtext", result.description.c_str());
        if (r >= 0) r = sd_bus_message_close_container(reply);
        if (r >= 0) r = sd_bus_message_close_container(reply);
        // The rows keep their order.
        relevance -= 0.01;
    }
    if (r >= 0) r = sd_bus_message_close_container(reply);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int Actions(sd_bus_message* m, void* userdata, sd_bus_error*) {
    const SearchTextSet& texts = Of(userdata).settings.language.texts;
    const std::string copy = CodePageToUtf8(texts[static_cast<int>(SearchText::Copy)]);
    const std::string open = CodePageToUtf8(texts[static_cast<int>(SearchText::OpenInNumora)]);
    return sd_bus_reply_method_return(m, "a(sss)", 2, CopyActionId.data(), copy.c_str(),
                                      "edit-copy", OpenActionId.data(), open.c_str(),
                                      ResultIcon.data());
}

// Klipper's answer to a copy is the answer to the Run that asked for it.
int CopyDone(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    sd_bus_message* run = static_cast<sd_bus_message*>(userdata);
    if (const sd_bus_error* e = sd_bus_message_get_error(reply))
        (void)sd_bus_reply_method_error(run, e);
    else
        (void)sd_bus_reply_method_return(run, "");
    sd_bus_message_unref(run);
    return 0;
}

int Run(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    const Provider& p = Of(userdata);
    const char* id = nullptr;
    const char* action = nullptr;
    int r = sd_bus_message_read(m, "ss", &id, &action);
    if (r < 0) return r;
    const std::optional<SearchResult> result = ResultOfId(p.settings.language, id);
    if (!result) return sd_bus_error_setf(error, UnknownResultError.data(), "no result %.80s", id);
    const std::string_view chosen = action;
    if (chosen.empty() || chosen == CopyActionId) {
        sd_bus_message_ref(m);
        r = sd_bus_call_method_async(p.bus, nullptr, KlipperBusName.data(),
                                     KlipperObjectPath.data(), KlipperInterface.data(),
                                     "setClipboardContents", CopyDone, m, "s",
                                     result->clipboard.c_str());
        if (r < 0) sd_bus_message_unref(m);
        return r < 0 ? r : 1;
    }
    if (chosen == OpenActionId) {
        if ((r = OpenWindow(p, ParseResultId(id)->expression, error)) < 0) return r;
        return sd_bus_reply_method_return(m, "");
    }
    return sd_bus_error_setf(error, UnknownActionError.data(), "no action %.80s", action);
}

// Called when a query of KRunner's ends; nothing is kept to be dropped.
int Teardown(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "");
}

const sd_bus_vtable GnomeVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetInitialResultSet", "as", "as", GetInitialResultSet, 0),
    SD_BUS_METHOD("GetSubsearchResultSet", "asas", "as", GetSubsearchResultSet, 0),
    SD_BUS_METHOD("GetResultMetas", "as", "aa{sv}", GetResultMetas, 0),
    SD_BUS_METHOD("ActivateResult", "sasu", "", ActivateResult, 0),
    SD_BUS_METHOD("LaunchSearch", "asu", "", LaunchSearch, 0),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable KRunnerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Match", "s", "a(sssida{sv})", Match, 0),
    SD_BUS_METHOD("Actions", "", "a(sss)", Actions, 0),
    SD_BUS_METHOD("Run", "ss", "", Run, 0),
    SD_BUS_METHOD("Teardown", "", "", Teardown, 0),
    SD_BUS_VTABLE_END,
};

std::uint64_t IdleMicroseconds(const Provider& p) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(p.settings.idleTime).count());
}

// Every message that comes in starts the idle time afresh.
int RestartIdleTime(sd_bus_message*, void* userdata, sd_bus_error*) {
    Provider& p = Of(userdata);
    (void)sd_event_source_set_time_relative(p.idle, IdleMicroseconds(p));
    (void)sd_event_source_set_enabled(p.idle, SD_EVENT_ONESHOT);
    return 0;
}

int IdleTimeOver(sd_event_source*, std::uint64_t, void* userdata) {
    return sd_event_exit(Of(userdata).event, 0);
}

int Fail(const char* what, int r) {
    std::fprintf(stderr, "numora-search-provider: %s: %s\n", what, std::strerror(-r));
    return 1;
}

} // namespace

int RunSearchProvider(const ProviderSettings& settings) {
    Provider p{settings};
    int status = 0;
    int r = sd_event_default(&p.event);
    if (r < 0) return Fail("no event loop", r);
    if ((r = sd_bus_open_user(&p.bus)) < 0) {
        status = Fail("cannot connect to the session bus", r);
    } else if ((r = sd_bus_add_object_vtable(p.bus, nullptr, SearchObjectPath.data(),
                                             "org.gnome.Shell.SearchProvider2", GnomeVtable, &p)) <
                   0 ||
               (r = sd_bus_add_object_vtable(p.bus, nullptr, SearchObjectPath.data(),
                                             "org.kde.krunner1", KRunnerVtable, &p)) < 0 ||
               (r = sd_bus_add_filter(p.bus, nullptr, RestartIdleTime, &p)) < 0 ||
               (r = sd_event_add_time_relative(p.event, &p.idle, CLOCK_MONOTONIC,
                                               IdleMicroseconds(p), 0, IdleTimeOver, &p)) < 0 ||
               (r = sd_bus_attach_event(p.bus, p.event, SD_EVENT_PRIORITY_NORMAL)) < 0 ||
               (r = sd_bus_set_exit_on_disconnect(p.bus, 1)) < 0) {
        status = Fail("cannot serve", r);
    } else if ((r = sd_bus_request_name(p.bus, SearchBusName.data(), 0)) < 0) {
        status = Fail("cannot own the name " NUMORA_SEARCH_BUS_NAME, r);
    } else if ((r = sd_event_loop(p.event)) < 0) {
        status = Fail("event loop", r);
    } else {
        // Idle: once the name is given back the bus starts a new provider for
        // the next call; the calls that came in meanwhile are answered here.
        (void)sd_bus_release_name(p.bus, SearchBusName.data());
        while (sd_bus_process(p.bus, nullptr) > 0) {
        }
        (void)sd_bus_flush(p.bus);
    }
    sd_event_source_unref(p.idle);
    sd_bus_flush_close_unref(p.bus);
    sd_event_unref(p.event);
    return status;
}
