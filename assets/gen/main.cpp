// lantag_assetgen: makes the whole asset pack from code.
//
//   lantag_assetgen --out DIR --lightsider TTF --digital TTF [--licence FILE]... [--page DIR]
//                   [--stamp FILE]
//   lantag_assetgen --contact-sheets PACK_DIR OUT_DIR
//   lantag_assetgen --screen-sheet PACK_DIR OUT_PNG HEIGHT FOLDER...
//
// Every name of the manifest is drawn, packed, synthesised or copied into DIR; the run fails,
// naming each one, if anything of the manifest was not produced. --page: the browser page's
// icons and background go there too. --screen-sheet lays the screens' pictures of each folder
// out on one sheet.
#include "assets/gen/Art.h"
#include "assets/gen/ContactSheet.h"
#include "assets/gen/PackFolder.h"
#include "assets/gen/Packer.h"
#include "assets/gen/PageArt.h"
#include "assets/gen/Sound.h"
#include "assets/manifest/Manifest.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace lantag;
using namespace lantag::assetgen;

namespace {

struct Options {
    std::string out, lightsider, digital, stamp, page;
    std::vector<std::string> licences;
};

// Failures collected from every worker, reported together at the end.
class Errors {
public:
    // Called from several worker threads at once, hence the lock.
    void add(const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex_);
        list_.push_back(message);
    }
    // Takes no lock and hands out a reference to the live list, so read it only when no worker can
    // still add: generate does so after runJobs has joined its threads.
    const std::vector<std::string>& list() const { return list_; }

private:
    std::mutex mutex_;
    std::vector<std::string> list_;
};

void makeAtlas(const assets::Atlas& atlas, const std::string& out, Errors& errors) {
    std::vector<NamedImage> images;
    for (const std::string& frame : atlas.frames) {
        Image img = drawAsset(frame);
        if (img.empty()) {
            errors.add(atlas.plist + ": no drawing for the frame " + frame);
            continue;
        }
        images.push_back({frame, std::move(img)});
    }
    PackResult r = packAtlas(images, out, atlas.plist, atlas.texture);
    if (!r.ok) errors.add(r.error);
}

void makePicture(const std::string& name, const std::string& out, Errors& errors) {
    Image img = drawAsset(name);
    if (img.empty()) {
        errors.add("no drawing for the picture " + name);
        return;
    }
    if (!img.writePng(out + "/" + name)) errors.add("cannot write " + out + "/" + name);
}

// A font's licence in the pack, named after the Debian package it comes from.
std::string licenceFile(const std::string& copyright) {
    return "licences/" + fs::path(copyright).parent_path().filename().string() + ".txt";
}

// Files of an earlier run whose names the table no longer holds (a renamed picture, a sound
// taken out) leave the pack, so the pack is exactly what the table names.
void removeStaleFiles(const Options& opt, Errors& errors) {
    const std::vector<std::string> files = assets::allFiles();
    std::set<std::string> keep(files.begin(), files.end());
    for (const std::string& l : opt.licences) keep.insert(licenceFile(l));
    std::vector<std::string> failures;
    for (const std::string& name : removeFilesNotIn(opt.out, keep, failures))
        std::printf("lantag_assetgen: removed %s, which the table no longer names\n", name.c_str());
    for (const std::string& f : failures) errors.add(f);
}

// Reports a failure without throwing, so the run goes on and can collect further errors. An
// existing target is replaced.
bool copyFile(const std::string& from, const std::string& to, Errors& errors) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) errors.add("cannot copy " + from + " to " + to + ": " + ec.message());
    return !ec;
}

// Runs jobs on a few threads; each thread opens its own fonts.
void runJobs(const std::vector<std::function<void()>>& jobs, const Options& opt, int threads) {
    // The next job to hand out. Each thread takes an index in one atomic step, so no job runs
    // twice and a thread that finishes early goes straight on to the next.
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            Fonts fonts(opt.out + "/Lightsider.ttf", opt.out + "/Digital.ttf");
            // Only the address of this thread's local object is passed on, so it is cleared again
            // below before the object goes out of scope.
            setThreadFonts(&fonts);
            for (size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
            setThreadFonts(nullptr);
        });
    // The threads use jobs, opt and next by reference, so they must all end before this function
    // returns.
    for (std::thread& t : pool) t.join();
}

int generate(const Options& opt) {
    Errors errors;
    if (!opt.stamp.empty()) fs::remove(opt.stamp);  // a failed run leaves no stamp behind
    fs::create_directories(opt.out);
    const std::string work = opt.out + "/.work";
    fs::create_directories(work);
    copyFile(opt.lightsider, opt.out + "/Lightsider.ttf", errors);
    copyFile(opt.digital, opt.out + "/Digital.ttf", errors);
    fs::create_directories(opt.out + "/licences");
    for (const std::string& l : opt.licences) copyFile(l, opt.out + "/" + licenceFile(l), errors);
    {
        Fonts check(opt.out + "/Lightsider.ttf", opt.out + "/Digital.ttf");
        if (!check.ok()) {
            std::fprintf(stderr, "lantag_assetgen: cannot open the fonts copied into %s\n", opt.out.c_str());
            return 1;
        }
    }

    // The longest jobs first, so the threads finish together.
    std::vector<std::function<void()>> jobs;
    std::vector<std::string> sounds = assets::musicTracks();
    for (const std::string& s : assets::soundEffects()) sounds.push_back(s);
    for (const std::string& s : sounds)
        jobs.push_back([&, s] {
            std::string error;
            if (!makeSound(s, opt.out + "/" + s, work, error)) errors.add(s + ": " + error);
        });
    for (const assets::Atlas& a : assets::atlases())
        jobs.push_back([&, a] { makeAtlas(a, opt.out, errors); });
    for (const std::string& p : assets::pictureFiles())
        jobs.push_back([&, p] { makePicture(p, opt.out, errors); });
    unsigned hw = std::thread::hardware_concurrency();
    runJobs(jobs, opt, int(std::clamp(hw, 1u, 8u)));
    if (!opt.page.empty()) {
        Fonts fonts(opt.out + "/Lightsider.ttf", opt.out + "/Digital.ttf");
        setThreadFonts(&fonts);
        std::string error;
        if (!writePageArt(opt.page, error)) errors.add("page art: " + error);
        setThreadFonts(nullptr);
    }
    cairo_debug_reset_static_data();
    fs::remove_all(work);
    removeStaleFiles(opt, errors);

    // Everything the manifest names must now be in the pack.
    for (const std::string& f : assets::allFiles()) {
        std::error_code ec;
        if (!fs::is_regular_file(opt.out + "/" + f, ec) || fs::file_size(opt.out + "/" + f, ec) == 0)
            errors.add("not produced: " + f);
    }
    if (!errors.list().empty()) {
        std::fprintf(stderr, "lantag_assetgen: the pack in %s is incomplete:\n", opt.out.c_str());
        for (const std::string& e : errors.list()) std::fprintf(stderr, "  %s\n", e.c_str());
        return 1;
    }
    if (!opt.stamp.empty()) std::ofstream(opt.stamp) << "asset pack complete\n";
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: lantag_assetgen --out DIR --lightsider TTF --digital TTF [--licence FILE]... "
                 "[--page DIR] [--stamp FILE]\n       lantag_assetgen --contact-sheets PACK_DIR OUT_DIR\n"
                 "       lantag_assetgen --screen-sheet PACK_DIR OUT_PNG HEIGHT FOLDER...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--contact-sheets") {
        fs::create_directories(args[2]);
        std::string error;
        bool ok = writeContactSheets(args[1], args[2], error);
        cairo_debug_reset_static_data();
        if (!ok) {
            std::fprintf(stderr, "lantag_assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (args.size() >= 5 && args[0] == "--screen-sheet") {
        std::string error;
        const bool ok = writeScreenSheet(args[1], {args.begin() + 4, args.end()}, args[2], std::atoi(args[3].c_str()), error);
        cairo_debug_reset_static_data();
        if (!ok) {
            std::fprintf(stderr, "lantag_assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    Options opt;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& k = args[i];
        const std::string& v = args[i + 1];
        if (k == "--out") opt.out = v;
        else if (k == "--lightsider") opt.lightsider = v;
        else if (k == "--digital") opt.digital = v;
        else if (k == "--stamp") opt.stamp = v;
        else if (k == "--page") opt.page = v;
        else if (k == "--licence") opt.licences.push_back(v);
        else return usage();
    }
    if (args.size() % 2 || opt.out.empty() || opt.lightsider.empty() || opt.digital.empty()) return usage();
    return generate(opt);
}
