// The disc walk on made-up file systems: what Windows shows on a USB stick's root
// and in a disc folder that no test machine here can make (folders the system
// keeps closed, files no one may read, junctions).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "DiscWalk.h"
#include "TestUtil.h"

namespace {

namespace stdfs = std::filesystem;

// Files and folders by their path from the root "E:" with '/' between names,
// listed in the order they were added. A link stands for the folder it names: a
// walk that follows it lists that folder. As on Windows, a path longer than the
// system allows cannot be listed.
class FakeVolume : public DiscFileSystem {
public:
    struct Node {
        bool folder = false;
        bool unreadable = false;
        std::string linkTo;  // a link: the path it leads to
        uint64_t size = 0;
    };

    void File(const std::string& path, uint64_t size = 1, bool unreadable = false) {
        nodes_.push_back({path, {false, unreadable, "", size}});
    }
    void Folder(const std::string& path, bool unreadable = false) { nodes_.push_back({path, {true, unreadable, "", 0}}); }
    void Link(const std::string& path, const std::string& to, bool folder = true) {
        nodes_.push_back({path, {folder, false, to, 0}});
    }

    bool List(const stdfs::path& folder, std::vector<DiscEntry>& entries, std::string& why) override {
        std::string at = folder.generic_string();
        if (at.size() > 200) {
            why = "The file name is too long.";
            return false;
        }
        // Through links, as the system resolves them.
        for (bool again = true; again;) {
            again = false;
            for (const auto& [path, node] : nodes_) {
                if (node.linkTo.empty()) continue;
                if (at == path || at.rfind(path + "/", 0) == 0) {
                    at = node.linkTo + at.substr(path.size());
                    again = true;
                }
            }
        }
        for (const auto& [path, node] : nodes_)
            if (path == at && node.unreadable) {
                why = "Access is denied.";
                return false;
            }
        for (const auto& [path, node] : nodes_) {
            if (path.rfind(at + "/", 0) != 0 || path.find('/', at.size() + 1) != std::string::npos) continue;
            DiscEntry e;
            e.name = path.substr(at.size() + 1);
            e.folder = node.folder;
            e.link = !node.linkTo.empty();
            e.size = node.size;
            entries.push_back(e);
        }
        return true;
    }

    bool CanRead(const stdfs::path& file, FileIdentity&, std::string& why) override {
        for (const auto& [path, node] : nodes_)
            if (path == file.generic_string() && node.unreadable) {
                why = "The process cannot access the file because it is being used by another process.";
                return false;
            }
        return true;
    }

private:
    std::vector<std::pair<std::string, Node>> nodes_;
};

std::vector<std::string> Items(const DiscWalk& walk) {
    std::vector<std::string> names;
    for (const DiscItem& i : walk.items) names.push_back(i.relative.generic_string() + (i.folder ? "/" : ""));
    return names;
}

std::vector<std::string> LeftOut(const DiscWalk& walk) {
    std::vector<std::string> lines;
    for (const DiscLeftOut& l : walk.leftOut) lines.push_back(l.relative.generic_string() + ": " + DiscLeftOutReason(l));
    return lines;
}

}  // namespace

// A USB stick's root: Windows' own folders there cannot be opened and are no part
// of the disc; any other folder or file that cannot be read is named, and the walk
// goes on past it with the rest, in name order.
TEST(DiscWalk, AStickRootWithFoldersThatCannotBeRead) {
    FakeVolume v;
    v.Folder("E:/System Volume Information", true);
    v.File("E:/System Volume Information/IndexerVolumeGuid");
    v.Folder("E:/$RECYCLE.BIN", true);
    v.File("E:/Autorun.exe", 5000);
    v.Folder("E:/Private", true);
    v.File("E:/Private/diary.txt");
    v.File("E:/locked.db", 10, true);
    v.Folder("E:/docs");
    // Deeper down the same name is the user's own folder.
    v.Folder("E:/docs/System Volume Information");
    v.File("E:/docs/guide.htm", 300);
    v.Folder("E:/zz last");
    v.File("E:/zz last/video.bin", 700u << 20);

    const DiscWalk walk = WalkDisc(v, "E:");
    const std::vector<std::string> items = {
        "Autorun.exe", "docs/", "docs/System Volume Information/", "docs/guide.htm", "zz last/", "zz last/video.bin",
    };
    EXPECT_EQ(Items(walk), items);
    const std::vector<std::string> leftOut = {
        "Private: it cannot be read (Access is denied.)",
        "locked.db: it cannot be read (The process cannot access the file because it is being used by another "
        "process.)",
    };
    EXPECT_EQ(LeftOut(walk), leftOut);
    ASSERT_EQ(walk.items.size(), items.size());
    EXPECT_EQ(walk.items.back().size, 700u << 20);
    EXPECT_EQ(walk.items.back().path.generic_string(), "E:/zz last/video.bin");

    // The disc folder itself cannot be read: nothing to walk, and it says why.
    FakeVolume closed;
    closed.Folder("E:", true);
    EXPECT_TRUE(WalkDisc(closed, "E:").items.empty());
    EXPECT_EQ(LeftOut(WalkDisc(closed, "E:")), std::vector<std::string>{": it cannot be read (Access is denied.)"});
}

// Links are never followed: a junction back up the tree would be walked until
// the path limit, and one to another place would bring its files onto the disc.
// Each is named and left out, folder or file, and the walk goes on.
TEST(DiscWalk, LinksAreLeftOutNotFollowed) {
    FakeVolume v;
    v.File("C:/Users/ann/secret.txt");
    v.Folder("E:/disc");
    v.File("E:/disc/Autorun.exe");
    v.Link("E:/disc/again", "E:/disc");
    v.Folder("E:/disc/docs");
    v.Link("E:/disc/docs/home", "C:/Users/ann");
    v.Link("E:/disc/docs/latest.pdf", "C:/Users/ann/secret.txt", false);
    v.File("E:/disc/docs/manual.pdf");

    const DiscWalk walk = WalkDisc(v, "E:/disc");
    const std::vector<std::string> items = {"Autorun.exe", "docs/", "docs/manual.pdf"};
    EXPECT_EQ(Items(walk), items);
    const std::vector<std::string> leftOut = {
        "again: a link, which a disc cannot hold",
        "docs/home: a link, which a disc cannot hold",
        "docs/latest.pdf: a link, which a disc cannot hold",
    };
    EXPECT_EQ(LeftOut(walk), leftOut);
}

namespace {

// The walked file's contents as OpenWalkedFile gives them, or its reason.
std::string ReadWalked(const DiscItem& item) {
    uint64_t size = 0;
    int64_t mtime = 0;
    std::string why;
    std::FILE* f = OpenWalkedFile(item.path, item.id, size, mtime, why);
    if (!f) return "refused: " + why;
    std::string text(static_cast<size_t>(size), '\0');
    text.resize(std::fread(&text[0], 1, text.size(), f));
    std::fclose(f);
    return text;
}

}  // namespace

// A folder from someone else may change between the walk and the copy: a file
// swapped for a link to one of the user's files, or a folder above it for a
// link to another folder, is not read through; only the file the walk saw is.
TEST(DiscWalk, FilesChangedAfterTheWalkAreNotFollowed) {
    const struct {
        const char* what;
        void (*change)(const stdfs::path& disc, const stdfs::path& outside);
        const char* read;
    } cases[] = {
        {"unchanged", [](const stdfs::path&, const stdfs::path&) {}, "on the disc"},
        {"the file swapped for a link",
         [](const stdfs::path& disc, const stdfs::path& outside) {
             stdfs::remove(disc / "docs/readme.txt");
             stdfs::create_symlink(outside / "docs/readme.txt", disc / "docs/readme.txt");
         },
         "refused: it is a link"},
        {"the folder above swapped for a link",
         [](const stdfs::path& disc, const stdfs::path& outside) {
             stdfs::rename(disc / "docs", disc / "old");
             stdfs::create_directory_symlink(outside / "docs", disc / "docs");
         },
         "refused: another file was put in its place"},
        {"another file moved into its place",
         [](const stdfs::path& disc, const stdfs::path& outside) {
             stdfs::copy_file(outside / "docs/readme.txt", disc / "docs/copy.txt");
             stdfs::rename(disc / "docs/copy.txt", disc / "docs/readme.txt");
         },
         "refused: another file was put in its place"},
        {"a pipe in its place",
         [](const stdfs::path& disc, const stdfs::path&) {
             stdfs::remove(disc / "docs/readme.txt");
             ASSERT_EQ(::mkfifo((disc / "docs/readme.txt").c_str(), 0600), 0);
         },
         "refused: it is not a plain file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const stdfs::path disc = dir.Path("disc"), outside = dir.Path("home");
        stdfs::create_directories(disc / "docs");
        stdfs::create_directories(outside / "docs");
        testutil::WriteBytes((disc / "docs/readme.txt").string(), {'o', 'n', ' ', 't', 'h', 'e', ' ', 'd', 'i', 's', 'c'});
        testutil::WriteBytes((outside / "docs/readme.txt").string(), {'s', 'e', 'c', 'r', 'e', 't'});
        const DiscWalk walk = WalkDisc(RealDiscFileSystem(), disc);
        ASSERT_EQ(Items(walk), (std::vector<std::string>{"docs/", "docs/readme.txt"}));
        c.change(disc, outside);
        EXPECT_EQ(ReadWalked(walk.items[1]), c.read);
    }
}
