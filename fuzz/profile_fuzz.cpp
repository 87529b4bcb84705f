// SPDX-License-Identifier: GPL-3.0-or-later
// The profile reader on any file. The text form must survive its own round trip
// (what a damaged file reads as is saved and read back unchanged); the query
// calls answer every entry read with its stored size and bytes; a save
// through the file services keeps every entry it did not change; and a file
// past the cap is neither read nor replaced.

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/scratch_dir.h"
#include "platform/prf/prf.h"
#include "platform/prf/profile_text.h"

namespace {

using numora::fuzz::Require;
using numora::prf::ProfileData;

bool Same(const ProfileData& a, const ProfileData& b) {
    const auto& x = a.Sections();
    const auto& y = b.Sections();
    if (x.size() != y.size()) return false;
    for (std::size_t s = 0; s < x.size(); ++s) {
        if (x[s].application != y[s].application || x[s].entries.size() != y[s].entries.size())
            return false;
        for (std::size_t e = 0; e < x[s].entries.size(); ++e) {
            const auto& p = x[s].entries[e];
            const auto& q = y[s].entries[e];
            if (p.key != q.key || p.value != q.value || p.isString != q.isString) return false;
        }
    }
    return true;
}

void CheckQueries(HINI hini, const ProfileData& data) {
    for (const auto& section : data.Sections()) {
        for (const auto& entry : section.entries) {
            const char* app = section.application.c_str();
            const char* key = entry.key.c_str();
            // Names holding a NUL cannot be asked for through the C interface.
            if (section.application.find('\0') != std::string::npos ||
                entry.key.find('\0') != std::string::npos)
                continue;
            ULONG size = 0;
            ULONG stored = static_cast<ULONG>(entry.value.size() + (entry.isString ? 1 : 0));
            if (!PrfQueryProfileSize(hini, app, key, &size) || size != stored)
                Require("PrfQueryProfileSize misreports " + section.application + "/" + entry.key);
            std::vector<char> buffer(stored + 8, '\x55');
            ULONG room = stored;
            if (!PrfQueryProfileData(hini, app, key, buffer.data(), &room) || room != stored ||
                std::memcmp(buffer.data(), entry.value.data(), entry.value.size()) != 0 ||
                buffer[stored] != '\x55')
                Require("PrfQueryProfileData misreads " + section.application + "/" + entry.key);
            // One byte short: a partial copy, FALSE, and nothing past the buffer.
            if (stored > 0) {
                std::vector<char> small(stored + 8, '\x55');
                room = stored - 1;
                if (PrfQueryProfileData(hini, app, key, small.data(), &room) ||
                    room != stored - 1 || small[stored - 1] != '\x55')
                    Require("PrfQueryProfileData overfills a short buffer");
            }
            char text[8];
            ULONG copied = PrfQueryProfileString(hini, app, key, "default", text, sizeof text);
            if (copied == 0 || copied > sizeof text || text[copied - 1] != '\0')
                Require("PrfQueryProfileString leaves no terminated text");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input =
        numora::fuzz::Inflated(numora::fuzz::Bytes(data, size), MaxProfileBytes);
    std::string_view bytes = input;
    static const numora::fuzz::ScratchDir dir;
    if (bytes.size() > MaxProfileBytes) {
        // Past the cap: nothing is read, and the file is never replaced.
        std::string path = dir.Write("numora.ini", bytes);
        HINI hini = PrfOpenProfile(nullptr, path.c_str());
        ULONG stored = 0;
        if (PrfQueryProfileSize(hini, "Abax", "WinFont", &stored))
            Require("a profile past the cap was read");
        if (PrfWriteProfileString(hini, "Fuzz", "Added", "yes"))
            Require("a profile past the cap was overwritten");
        PrfCloseProfile(hini);
        return 0;
    }

    ProfileData first = numora::prf::ParseProfileText(bytes);
    std::string saved = numora::prf::FormatProfileText(first);
    ProfileData second = numora::prf::ParseProfileText(saved);
    if (!Same(first, second)) Require("a profile does not read back as it was saved");
    if (numora::prf::FormatProfileText(second) != saved) Require("saving is not stable");

    std::string path = dir.Write("numora.ini", bytes);
    HINI hini = PrfOpenProfile(nullptr, path.c_str());
    if (!hini) Require("PrfOpenProfile refuses an existing file");
    CheckQueries(hini, first);
    // A save adds one entry and keeps the others whole.
    if (!PrfWriteProfileString(hini, "Fuzz", "Added", "yes")) Require("a save failed");
    PrfCloseProfile(hini);

    hini = PrfOpenProfile(nullptr, path.c_str());
    first.Set("Fuzz", "Added", "yes", true);
    CheckQueries(hini, first);
    PrfCloseProfile(hini);
    return 0;
}
