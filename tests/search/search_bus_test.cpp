// SPDX-License-Identifier: GPL-3.0-or-later
// The search provider over a private session bus, called as GNOME Shell and
// KRunner call it: started by bus activation from its activation file, each
// method of both interfaces, the errors, bad input, the language, the window
// it starts, and its exit when idle.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include "search/provider_service.h"
#include "tests/search/acceptance_rows.h"
#include "tests/support/private_bus.h"
#include "tests/support/scratch_tree.h"

namespace fs = std::filesystem;
using numora::test::PrivateBus;
using namespace std::chrono_literals;

namespace {

constexpr const char* Gnome = "org.gnome.Shell.SearchProvider2";
constexpr const char* KRunner = "org.kde.krunner1";
// Kept as strings because the sd-bus calls below take null-terminated text through c_str().
const std::string Name(SearchBusName);
const std::string Path(SearchObjectPath);

// Waits for a condition with one deadline.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline = 10s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The condition is tried before the clock is read, so one that already holds costs no sleep.
    // It runs again about every 10 ms and may do work of its own, as the callers that process bus
    // messages inside it do. A condition that blocks can overrun the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// One result's a{sv} dictionary from GetResultMetas, with the string in each variant unpacked.
struct Meta {
    std::map<std::string, std::string> fields;
};

// One (sssida{sv}) structure of Match's reply, its members in the order of the signature except
// that the type and relevance follow the three strings.
struct KRunnerMatch {
    std::string id, text, icon;
    int type = 0;
    double relevance = 0;
    std::map<std::string, std::string> properties;
};

// A caller on the bus, as a shell is: one connection, calls that name the
// provider by its bus name (activating it when it does not run).
class Caller {
  public:
    explicit Caller(const std::string& address) {
        // A connection opened by address has to be told that a message bus is at the other end.
        // Without sd_bus_set_bus_client it would not register with the bus, and would get no
        // unique name for replies to come back to.
        if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address.c_str()) < 0 ||
            sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0)
            throw std::runtime_error("cannot connect to the private bus");
    }
    // Messages still queued are written out before the connection closes.
    ~Caller() { sd_bus_flush_close_unref(bus_); }
    sd_bus* Bus() const { return bus_; }

    // A method call with its arguments appended by append; the reply, or the
    // error's name in error.
    sd_bus_message* Call(const char* interface, const char* method,
                         const std::function<void(sd_bus_message*)>& append, std::string* error) {
        // The reply belongs to whoever called and has to be released there; ReadStrings, Metas,
        // Match and Simple do so. After a failure it is null, which sd_bus_message_unref accepts.
        sd_bus_message* m = nullptr;
        sd_bus_message_new_method_call(bus_, &m, Name.c_str(), Path.c_str(), interface, method);
        if (append) append(m);
        sd_bus_error e = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        // The timeout is in microseconds, so this blocks for at most ten seconds. That has to
        // cover the start of the provider when the call activates it.
        const int r = sd_bus_call(bus_, m, 10 * 1000 * 1000, &e, &reply);
        sd_bus_message_unref(m);
        // The name is copied out before the error is freed. An error without a name still reads as
        // "failed", so an empty string means success and nothing else.
        if (error) *error = r < 0 ? (e.name ? e.name : "failed") : "";
        sd_bus_error_free(&e);
        return reply;
    }

    static std::function<void(sd_bus_message*)> Strings(const std::vector<std::string>& terms) {
        // The terms are captured by value, so the returned function stays usable after the
        // caller's temporary list is gone.
        return [terms](sd_bus_message* m) {
            std::vector<char*> strv;
            for (const std::string& t : terms)
                strv.push_back(const_cast<char*>(t.c_str()));
            // sd_bus_message_append_strv finds the end of the list by a null pointer. With no
            // terms that pointer is the whole list, and an empty array is sent.
            strv.push_back(nullptr);
            ASSERT_GE(sd_bus_message_append_strv(m, strv.data()), 0);
        };
    }

    std::vector<std::string> ResultSet(const std::vector<std::string>& terms) {
        std::string error;
        sd_bus_message* reply = Call(Gnome, "GetInitialResultSet", Strings(terms), &error);
        // A failed call is recorded here and then read as an empty list, so the test goes on
        // without touching a null reply.
        EXPECT_EQ(error, "");
        return ReadStrings(reply);
    }

    std::vector<std::string> SubsearchResultSet(const std::vector<std::string>& previous,
                                                const std::vector<std::string>& terms) {
        std::string error;
        sd_bus_message* reply = Call(
            Gnome, "GetSubsearchResultSet",
            [&](sd_bus_message* m) {
                // The two arrays go in one after the other, giving the arguments "asas": the
                // earlier result ids first, then the new terms.
                Strings(previous)(m);
                Strings(terms)(m);
            },
            &error);
        EXPECT_EQ(error, "");
        return ReadStrings(reply);
    }

    std::vector<Meta> Metas(const std::vector<std::string>& ids) {
        std::string error;
        sd_bus_message* reply = Call(Gnome, "GetResultMetas", Strings(ids), &error);
        EXPECT_EQ(error, "");
        std::vector<Meta> metas;
        if (!reply) return metas;
        sd_bus_message_enter_container(reply, 'a', "a{sv}");
        // Entering a container gives a positive number while the array has another element and 0
        // at its end, which is what stops both loops. Each element entered has to be left again
        // before the next can be read.
        while (sd_bus_message_enter_container(reply, 'a', "{sv}") > 0) {
            Meta meta;
            while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
                const char* key = nullptr;
                const char* value = nullptr;
                sd_bus_message_read_basic(reply, 's', &key);
                // The variant must hold a string. With another type the read fails, the key is
                // named in the failure, and the field is stored as empty text.
                EXPECT_GE(sd_bus_message_read(reply, "v", "s", &value), 0) << key;
                meta.fields[key] = value ? value : "";
                sd_bus_message_exit_container(reply);
            }
            sd_bus_message_exit_container(reply);
            metas.push_back(meta);
        }
        sd_bus_message_unref(reply);
        return metas;
    }

    std::vector<KRunnerMatch> Match(const std::string& query) {
        std::string error;
        sd_bus_message* reply = Call(
            KRunner, "Match",
            [&](sd_bus_message* m) { sd_bus_message_append(m, "s", query.c_str()); }, &error);
        EXPECT_EQ(error, "");
        std::vector<KRunnerMatch> matches;
        if (!reply) return matches;
        // The nesting is an array of structures, each ending in a dictionary of properties. The
        // reads have to follow the signature exactly, because sd-bus moves through a message in
        // one direction.
        sd_bus_message_enter_container(reply, 'a', "(sssida{sv})");
        while (sd_bus_message_enter_container(reply, 'r', "sssida{sv}") > 0) {
            KRunnerMatch match;
            const char *id, *text, *icon;
            sd_bus_message_read(reply, "sssid", &id, &text, &icon, &match.type, &match.relevance);
            // The three pointers lead into the reply's own memory, so the text is copied before
            // the reply is released below.
            match.id = id, match.text = text, match.icon = icon;
            sd_bus_message_enter_container(reply, 'a', "{sv}");
            while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
                const char *key, *value = nullptr;
                sd_bus_message_read_basic(reply, 's', &key);
                sd_bus_message_read(reply, "v", "s", &value);
                match.properties[key] = value ? value : "";
                sd_bus_message_exit_container(reply);
            }
            // The first exit leaves the property array, the second the structure around it. With
            // one missing, the outer loop could not reach the next match.
            sd_bus_message_exit_container(reply);
            sd_bus_message_exit_container(reply);
            matches.push_back(match);
        }
        sd_bus_message_unref(reply);
        return matches;
    }

    // A call without arguments or with plain ones; the error name, "" for success.
    std::string Simple(const char* interface, const char* method,
                       const std::function<void(sd_bus_message*)>& append = {}) {
        std::string error;
        // Only the error name matters here, so the reply is released unread.
        sd_bus_message_unref(Call(interface, method, append, &error));
        return error;
    }

    // The process that owns the provider's name, or 0 when none does.
    pid_t Owner() {
        sd_bus_error e = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        // The question goes to the bus itself, not to the provider, so asking does not start it.
        // When the name has no owner the call fails and the 0 set here is returned.
        std::uint32_t pid = 0;
        if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "GetConnectionUnixProcessID", &e, &reply,
                               "s", Name.c_str()) >= 0)
            sd_bus_message_read(reply, "u", &pid);
        sd_bus_error_free(&e);
        sd_bus_message_unref(reply);
        return static_cast<pid_t>(pid);
    }

    // Takes over the reply and releases it, so callers must not use it afterwards. A null reply
    // gives an empty list.
    static std::vector<std::string> ReadStrings(sd_bus_message* reply) {
        std::vector<std::string> out;
        if (!reply) return out;
        char** strv = nullptr;
        // sd_bus_message_read_strv allocates the array and each string in it; the loop frees the
        // strings and the line after it frees the array.
        if (sd_bus_message_read_strv(reply, &strv) >= 0 && strv)
            for (char** s = strv; *s; ++s) {
                out.emplace_back(*s);
                free(*s);
            }
        free(strv);
        sd_bus_message_unref(reply);
        return out;
    }

  private:
    sd_bus* bus_ = nullptr;
};

using search_test::FFTimes3;

// The bus with the build's own activation file, as installed but for the path.
class SearchBusTest : public ::testing::Test {
  protected:
    // Both members exist before this body runs, so the bus is up and the caller connected when the
    // activation file is added. No call names the provider before that.
    explicit SearchBusTest(std::vector<std::string> env = {"LANG=en_GB.UTF-8"}) : bus_(env) {
        bus_.AddServiceFile(NUMORA_SEARCH_SERVICE_FILE);
    }
    // Declared before caller_, which needs its address. Destruction goes the other way round, so
    // the caller disconnects while the bus is still there.
    PrivateBus bus_;
    Caller caller_{bus_.Address()};
};

TEST_F(SearchBusTest, TheFirstCallStartsTheProviderAndEachInterfaceAnswersTheRows) {
    // This has to come before any call to the provider: the first such call starts it.
    EXPECT_EQ(caller_.Owner(), 0);
    const std::vector<std::string> ids = caller_.ResultSet({"0xFF*3"});
    EXPECT_NE(caller_.Owner(), 0); // started by the call
    ASSERT_EQ(ids.size(), std::size(FFTimes3));
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], FFTimes3[i].id);

    // GNOME Shell asks for the metas of the ids it got; the clipboard text is
    // what it copies when a result is chosen.
    const std::vector<Meta> metas = caller_.Metas(ids);
    ASSERT_EQ(metas.size(), std::size(FFTimes3));
    for (std::size_t i = 0; i < metas.size(); ++i) {
        const auto& f = metas[i].fields;
        EXPECT_EQ(f.at("id"), FFTimes3[i].id);
        EXPECT_EQ(f.at("name"), FFTimes3[i].title);
        EXPECT_EQ(f.at("description"), FFTimes3[i].description);
        EXPECT_EQ(f.at("clipboardText"), FFTimes3[i].clipboard);
        EXPECT_EQ(f.at("gicon"), "numora");
    }
    // Typing on narrows the search: the new terms decide.
    EXPECT_EQ(caller_.SubsearchResultSet(ids, {"0xFF*3", "+", "1"}).at(0), "Dec:0xFF*3 + 1");
    // The arguments are the result's id, an array given by its length 1 and one term, and a
    // timestamp of 0. Success shows as an empty error name.
    EXPECT_EQ(caller_.Simple(Gnome, "ActivateResult",
                             [](sd_bus_message* m) {
                                 sd_bus_message_append(m, "sasu", "Hex:0xFF*3", 1, "0xFF*3", 0u);
                             }),
              "");

    // KRunner gets the same rows in one call, in order.
    const std::vector<KRunnerMatch> matches = caller_.Match("0xFF*3");
    ASSERT_EQ(matches.size(), std::size(FFTimes3));
    for (std::size_t i = 0; i < matches.size(); ++i) {
        EXPECT_EQ(matches[i].id, FFTimes3[i].id);
        EXPECT_EQ(matches[i].text, FFTimes3[i].title);
        EXPECT_EQ(matches[i].properties.at("subtext"), FFTimes3[i].description);
        EXPECT_EQ(matches[i].icon, "numora");
        if (i > 0) {
            // KRunner sorts matches by relevance, so a strictly falling value is what keeps the
            // rows in the table's order on screen.
            EXPECT_LT(matches[i].relevance, matches[i - 1].relevance);
        }
    }
    const pid_t first = caller_.Owner();
    EXPECT_EQ(caller_.Match("2+2").size(), 6u);
    EXPECT_EQ(caller_.Owner(), first); // one provider serves every call
}

// Klipper holds a Plasma session's clipboard: KRunner's copy goes there.
TEST_F(SearchBusTest, KRunnersCopyPutsTheClipboardFormIntoKlipper) {
    std::vector<std::string> copied;
    sd_bus_slot* slot = nullptr;
    // Static, because sd-bus works from this table for as long as the slot exists.
    static const sd_bus_vtable klipper[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD(
            "setClipboardContents", "s", "",
            [](sd_bus_message* m, void* userdata, sd_bus_error*) {
                const char* text = nullptr;
                sd_bus_message_read(m, "s", &text);
                // The userdata is the address of copied, as given when the table is added below.
                static_cast<std::vector<std::string>*>(userdata)->push_back(text);
                return sd_bus_reply_method_return(m, "");
            },
            0),
        SD_BUS_VTABLE_END,
    };
    // A connection of its own plays the clipboard service. Both connections live on this one
    // thread, so the two have to be served in turn.
    Caller clipboard(bus_.Address());
    ASSERT_GE(sd_bus_add_object_vtable(clipboard.Bus(), &slot, KlipperObjectPath.data(),
                                       KlipperInterface.data(), klipper, &copied),
              0);
    ASSERT_GE(sd_bus_request_name(clipboard.Bus(), KlipperBusName.data(), 0), 0);

    // The copy and the default action (an empty action id) both copy.
    for (const auto& [id, action, want] : {std::tuple{"Bin:0xFF*3", "copy", "01011111101b"},
                                           {"Hex:0xFF*3", "", "0x2FD"},
                                           {"Time:0xFF*3", "copy", "0:12:45"}}) {
        sd_bus_message* run = nullptr;
        bool answered = false;
        sd_bus_message_new_method_call(caller_.Bus(), &run, Name.c_str(), Path.c_str(), KRunner,
                                       "Run");
        sd_bus_message_append(run, "ss", id, action);
        // Run is sent without blocking. The provider calls the clipboard before it answers, and a
        // blocking call here would leave that request unserved until the timeout.
        ASSERT_GE(sd_bus_call_async(
                      caller_.Bus(), nullptr, run,
                      [](sd_bus_message* reply, void* done, sd_bus_error*) {
                          EXPECT_FALSE(sd_bus_message_is_method_error(reply, nullptr));
                          *static_cast<bool*>(done) = true;
                          return 0;
                      },
                      &answered, 10 * 1000 * 1000),
                  0);
        sd_bus_message_unref(run);
        // Clearing after the send loses nothing: the clipboard handler runs only inside
        // sd_bus_process, which is not called until the wait below.
        copied.clear();
        EXPECT_TRUE(WaitFor([&] {
            // The inner loop empties both connections before the condition is looked at. The
            // clipboard is served whenever the caller's connection has nothing left to do.
            while (sd_bus_process(caller_.Bus(), nullptr) > 0 ||
                   sd_bus_process(clipboard.Bus(), nullptr) > 0) {
            }
            return answered && !copied.empty();
        })) << id;
        // Exactly one copy must have arrived, so a provider that copied twice for one Run would
        // fail here.
        ASSERT_EQ(copied.size(), 1u);
        EXPECT_EQ(copied[0], want);
    }
    sd_bus_slot_unref(slot);
}

TEST_F(SearchBusTest, KRunnerActionsAreCopyAndOpen) {
    std::string error;
    sd_bus_message* reply = caller_.Call(KRunner, "Actions", {}, &error);
    ASSERT_EQ(error, "");
    std::vector<std::string> actions;
    const char *id, *text, *icon;
    sd_bus_message_enter_container(reply, 'a', "(sss)");
    // Reading "(sss)" enters and leaves each structure in one step and gives 0 at the end of the
    // array. The ids read here are the ones Run accepts: "copy" and "open".
    while (sd_bus_message_read(reply, "(sss)", &id, &text, &icon) > 0)
        actions.push_back(std::string(id) + "|" + text + "|" + icon);
    sd_bus_message_unref(reply);
    EXPECT_EQ(actions,
              (std::vector<std::string>{"copy|Copy|edit-copy", "open|Open in Numora|numora"}));
    EXPECT_EQ(caller_.Simple(KRunner, "Teardown"), "");
}

TEST_F(SearchBusTest, WhatIsNoExpressionGivesNothing) {
    // The first two cases differ on the wire: an array without terms, and an array holding one
    // empty term.
    for (const std::vector<std::string>& terms : std::vector<std::vector<std::string>>{
             {}, {""}, {"firefox"}, {"2+"}, {"1/0"}, {"sqrt", "(", "-1", ")"}, {"terminal", "app"}})
        EXPECT_TRUE(caller_.ResultSet(terms).empty()) << terms.size();
    // 1e5000 is too large even for the Exp row, which 1e20 still gets, so no row is left.
    for (const char* query : {"", "firefox", "2+", "1e5000"})
        EXPECT_TRUE(caller_.Match(query).empty()) << query;
    // Ids no answer gave have no metas.
    EXPECT_TRUE(caller_.Metas({"", "Hex:firefox", "nothing", "Hex:1e20"}).empty());
    // Unknown ids are left out without an error, so the reply can be shorter than the request:
    // three ids give two metas here.
    EXPECT_EQ(caller_.Metas({"Hex:2", "junk", "Dec:3"}).size(), 2u);
}

TEST_F(SearchBusTest, FaultyCallsGetAClearError) {
    using Append = std::function<void(sd_bus_message*)>;
    struct Case {
        const char *interface, *method;
        Append append;
        const char* error;
    };
    // The cases go from the outside in: an unknown method, an unknown interface, arguments of the
    // wrong type or missing, then well-formed calls whose result id, action or clipboard service
    // does not exist.
    const Case cases[] = {
        {Gnome, "GetEverything", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {"org.numora.Nothing", "Match", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {Gnome, "GetInitialResultSet",
         [](sd_bus_message* m) { sd_bus_message_append(m, "s", "1"); },
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {KRunner, "Match", {}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {KRunner, "Run", [](sd_bus_message* m) { sd_bus_message_append(m, "ss", "Hex:2+", ""); },
         UnknownResultError.data()},
        {KRunner, "Run",
         [](sd_bus_message* m) { sd_bus_message_append(m, "ss", "Hex:2", "delete"); },
         UnknownActionError.data()},
        // No clipboard service on this bus: the bus's own answer comes back.
        {KRunner, "Run", [](sd_bus_message* m) { sd_bus_message_append(m, "ss", "Hex:2", "copy"); },
         "org.freedesktop.DBus.Error.ServiceUnknown"},
        {Gnome, "ActivateResult",
         [](sd_bus_message* m) { sd_bus_message_append(m, "sasu", "Dec:nothing", 0, 0u); },
         UnknownResultError.data()},
    };
    // One provider gets all the cases in a row, so an error that ended or upset it would show in
    // the cases after it.
    for (const Case& c : cases)
        EXPECT_EQ(caller_.Simple(c.interface, c.method, c.append), c.error) << c.method;
    // And it still answers.
    EXPECT_EQ(caller_.ResultSet({"1"}).size(), 6u);
}

TEST_F(SearchBusTest, FloodsManyCallersAndVanishingCallersLeaveItAnswering) {
    // 10,000 terms, and one query of 100,000 characters: nothing, at once.
    EXPECT_TRUE(caller_.ResultSet(std::vector<std::string>(10000, "1+")).empty());
    EXPECT_TRUE(caller_.Match(std::string(100000, '1')).empty());
    // Taken after the two floods and compared at the end, so a provider that the bus had to start
    // anew would show as another process id.
    const pid_t provider = caller_.Owner();

    // 100 queries in flight at once, each answered with its own rows.
    constexpr int InFlight = 100;
    std::vector<std::string> first(InFlight);
    int answered = 0;
    struct Pending {
        std::string* first;
        int* answered;
    };
    // Both vectors have their full size before the first call is sent. The callbacks keep pointers
    // into them, which growing would break.
    std::vector<Pending> pending(InFlight);
    for (int i = 0; i < InFlight; ++i) {
        pending[i] = {&first[i], &answered};
        const std::string term = std::to_string(i) + "*3";
        // The callback is a plain C function pointer and cannot capture, so what it needs travels
        // in a Pending record.
        ASSERT_GE(sd_bus_call_method_async(
                      caller_.Bus(), nullptr, Name.c_str(), Path.c_str(), Gnome,
                      "GetInitialResultSet",
                      [](sd_bus_message* reply, void* userdata, sd_bus_error*) {
                          auto* p = static_cast<Pending*>(userdata);
                          const char* id = nullptr;
                          // An error or an empty list leaves the text empty, and the reply is
                          // counted all the same. The wait below then ends normally and the
                          // comparison after it names the failing query.
                          if (sd_bus_message_enter_container(reply, 'a', "s") > 0 &&
                              sd_bus_message_read_basic(reply, 's', &id) > 0)
                              *p->first = id;
                          ++*p->answered;
                          return 0;
                      },
                      &pending[i], "as", 1, term.c_str()),
                  0);
    }
    ASSERT_TRUE(WaitFor([&] {
        while (sd_bus_process(caller_.Bus(), nullptr) > 0) {
        }
        return answered == InFlight;
    }));
    // Slot i must hold the first id for its own query, for example "Dec:7*3" in slot 7. Mixed-up
    // replies would show here.
    for (int i = 0; i < InFlight; ++i)
        EXPECT_EQ(first[i], "Dec:" + std::to_string(i) + "*3");

    // Callers that go before their answers come.
    for (int round = 0; round < 20; ++round) {
        // Each round opens a new connection and closes it at the end of the scope, 20 rounds of
        // ten calls each, with nothing ever read from it.
        Caller gone(bus_.Address());
        for (int i = 0; i < 10; ++i) {
            sd_bus_message* m = nullptr;
            sd_bus_message_new_method_call(gone.Bus(), &m, Name.c_str(), Path.c_str(), KRunner,
                                           "Match");
            sd_bus_message_append(m, "s", "0xFF*3");
            sd_bus_send(gone.Bus(), m, nullptr);
            sd_bus_message_unref(m);
        }
        // sd_bus_send may leave messages in the local queue; flushing writes them to the bus
        // before the connection goes.
        sd_bus_flush(gone.Bus());
    }
    EXPECT_EQ(caller_.Match("0xFF*3").size(), 6u);
    EXPECT_EQ(caller_.Owner(), provider); // the same process throughout
}

// The bus starts it again on the next query after it left.
TEST(SearchIdleTest, ItLeavesWhenIdleAndTheNextQueryStartsItAgain) {
    PrivateBus bus({"LANG=C.UTF-8"});
    // The command is given here in place of the build's activation file, so that one second of
    // idling is enough and the wait fits the ten-second deadline.
    bus.AddService(Name, std::string(NUMORA_SEARCH_PROVIDER) + " --idle-seconds=1");
    Caller caller(bus.Address());
    ASSERT_EQ(caller.ResultSet({"1"}).size(), 6u);
    const pid_t first = caller.Owner();
    ASSERT_NE(first, 0);
    // Giving up the name and ending the process are two separate steps, so each has its own wait.
    // Asking for the owner is answered by the bus and does not keep the provider busy.
    EXPECT_TRUE(WaitFor([&] { return caller.Owner() == 0; }));
    // Signal 0 delivers nothing and merely asks whether the process exists. It still succeeds for
    // one that has ended but has not been reaped, so the wait covers that too.
    EXPECT_TRUE(WaitFor([&] { return kill(first, 0) != 0; })) << "the provider is still running";
    ASSERT_EQ(caller.ResultSet({"2"}).size(), 6u);
    EXPECT_NE(caller.Owner(), 0);
}

// The language of the session, as LANG gives it to what the bus starts.
TEST(SearchLanguageTest, RowNamesActionsAndMultipliersFollowLang) {
    {
        // What the bus starts gets its environment from the bus, so each language needs a private
        // bus of its own.
        PrivateBus bus({"LANG=de_DE.UTF-8"});
        bus.AddServiceFile(NUMORA_SEARCH_SERVICE_FILE);
        Caller caller(bus.Address());
        const std::vector<KRunnerMatch> matches = caller.Match("2µ*1k");
        ASSERT_EQ(matches.size(), 6u);
        EXPECT_EQ(matches[0].text, "0.002");
        EXPECT_EQ(matches[0].properties.at("subtext"), "Dez");
        EXPECT_EQ(matches[5].properties.at("subtext"), "Zeit");
        std::string error;
        sd_bus_message* reply = caller.Call(KRunner, "Actions", {}, &error);
        const char *id, *text, *icon;
        sd_bus_message_enter_container(reply, 'a', "(sss)");
        // A fatal check, because the text has no value until a read succeeds. The first structure
        // is the copy action, the second the open action.
        ASSERT_GT(sd_bus_message_read(reply, "(sss)", &id, &text, &icon), 0);
        EXPECT_STREQ(text, "Kopieren");
        ASSERT_GT(sd_bus_message_read(reply, "(sss)", &id, &text, &icon), 0);
        EXPECT_STREQ(text, "In Numora öffnen");
        sd_bus_message_unref(reply);
    }
    {
        // Cyrillic: its own code page and its own multiplier letters.
        PrivateBus bus({"LANG=ru_RU.UTF-8"});
        bus.AddServiceFile(NUMORA_SEARCH_SERVICE_FILE);
        Caller caller(bus.Address());
        // 2к is 2000. The second row is Hex, and 7 * 256 + 13 * 16 = 2000 gives 0x7D0.
        const std::vector<Meta> metas = caller.Metas(caller.ResultSet({"2к"}));
        ASSERT_EQ(metas.size(), 6u);
        EXPECT_EQ(metas[0].fields.at("name"), "2000");
        EXPECT_EQ(metas[0].fields.at("description"), "Дес");
        EXPECT_EQ(metas[1].fields.at("clipboardText"), "0x7D0");
    }
}

// "Open in Numora": a copy of the provider beside a stand-in for the window
// that writes down the arguments it was started with.
class SearchLaunchTest : public ::testing::Test {
  protected:
    SearchLaunchTest() {
        const fs::path provider = NUMORA_SEARCH_PROVIDER;
        // The copy runs from a directory that holds no window program until AddWindow puts one
        // there, so each test decides whether there is one to start.
        fs::copy_file(provider, exe_ / "numora-search-provider");
        // The parent has to exist first: the recursive copy creates the "en" directory but not the
        // one above it.
        fs::create_directories(exe_ / "lang");
        fs::copy(provider.parent_path() / "lang" / "en", exe_ / "lang" / "en",
                 fs::copy_options::recursive);
        bus_.AddService(Name, (exe_ / "numora-search-provider").string());
    }
    void AddWindow() const {
        // The script writes each argument on its own line to a temporary name and then renames it.
        // The file "args" therefore appears complete, and a test waiting for it cannot read half
        // of it. Without arguments the redirection still creates the file, empty.
        const fs::path window = exe_.Write(
            "numora", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                          (exe_ / "args.new").string() + "' && mv '" +
                          (exe_ / "args.new").string() + "' '" + (exe_ / "args").string() + "'\n");
        fs::permissions(window, fs::perms::owner_all);
    }
    // The window's arguments, one a line, once it ran.
    std::string WindowArguments() const {
        // The text "(not started)" keeps a window that never ran apart from one that ran without
        // arguments, which gives an empty string.
        if (!WaitFor([&] { return fs::exists(exe_ / "args"); })) return "(not started)";
        std::string got = ReadBytes(exe_ / "args");
        // Removed so that the next call waits for the next window instead of reading this one's
        // arguments again.
        fs::remove(exe_ / "args");
        return got;
    }

    // The order matters: the directory comes first because the constructor fills it and the bus
    // starts the provider from it, and the caller comes last because it needs the bus's address.
    ScratchTree exe_;
    PrivateBus bus_{{"LANG=C.UTF-8"}};
    Caller caller_{bus_.Address()};
};

TEST_F(SearchLaunchTest, TheWindowGetsTheExpressionAsOneArgumentAndNoShellReadsIt) {
    AddWindow();
    // This file would come into being if a shell read the terms, since the first two together form
    // a command substitution that creates it.
    const std::string marker = (exe_ / "shell-ran").string();
    EXPECT_EQ(caller_.Simple(Gnome, "LaunchSearch",
                             [&](sd_bus_message* m) {
                                 sd_bus_message_append(m, "asu", 4, "$(touch",
                                                       (marker + ")").c_str(), "'\"", ";1", 0u);
                             }),
              "");
    // The four terms arrive joined by single blanks, quotes and semicolon unchanged. The script
    // prints one line per argument, so a single line shows that the text was not split.
    EXPECT_EQ(WindowArguments(), "--expression=$(touch " + marker + ") '\" ;1\n");
    // Checked after the window has run, when a shell on the way to it would already have created
    // the file.
    EXPECT_FALSE(fs::exists(marker));

    EXPECT_EQ(caller_.Simple(
                  KRunner, "Run",
                  [](sd_bus_message* m) { sd_bus_message_append(m, "ss", "Oct:0xFF*3", "open"); }),
              "");
    // The window gets the expression without the "Oct:" of the result's id.
    EXPECT_EQ(WindowArguments(), "--expression=0xFF*3\n");

    // Nothing typed, or too much for the input line: the window opens empty.
    EXPECT_EQ(caller_.Simple(Gnome, "LaunchSearch",
                             [](sd_bus_message* m) { sd_bus_message_append(m, "asu", 0, 0u); }),
              "");
    // The empty text means that the window did start, with no argument at all rather than an empty
    // expression.
    EXPECT_EQ(WindowArguments(), "");
}

TEST_F(SearchLaunchTest, NoWindowProgramIsACallersError) {
    // AddWindow is not called here, so there is nothing beside the provider to start, and the
    // failure has to come back as the reply to this very call.
    EXPECT_EQ(
        caller_.Simple(Gnome, "LaunchSearch",
                       [](sd_bus_message* m) { sd_bus_message_append(m, "asu", 1, "2", 0u); }),
        CannotStartError);
    // The failed start does not end the service: the next query gets its six rows.
    EXPECT_EQ(caller_.ResultSet({"2"}).size(), 6u);
}

} // namespace
