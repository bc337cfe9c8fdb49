// The child processes of the parallel constructs: the limit on children
// alive at once, the files in a private directory and none left behind,
// output in creation order, failed children reported with their slots given
// back, the pipes of data pieces, pieces run inline, a construct left by a
// stop, and the random numbers of the pieces.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "interp/interp_fixture.h"
#include "interp/parallel.h"
#include "numlib/numtext.h"
#include "numlib/random.h"
#include "platform/process.h"

namespace tav {
namespace {

// Children of this process, zombies included, as the kernel lists them.
int32_t LIVE_CHILDREN() {
  std::ifstream in("/proc/self/task/" + std::to_string(getpid()) + "/children");
  int32_t n = 0;
  for (std::string pid; in >> pid;) ++n;
  return n;
}

// Pipe ends this process holds open.
int32_t OPEN_PIPES() {
  int32_t n = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(fd.path(), ignored).string().rfind("pipe:", 0) == 0) ++n;
  }
  return n;
}

std::vector<std::string> ENTRIES(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t MODE(const std::string& name) {
  struct stat st {};
  stat(name.c_str(), &st);
  return st.st_mode & 0777;
}

class Parallel : public InterpTest {
 protected:
  std::string tmp;  // TMPDIR while the test runs
  std::string saved_tmpdir;
  bool had_tmpdir = false;
  int32_t counted_before = 0;

  void SetUp() override {
    InterpTest::SetUp();
    char pattern[] = "/tmp/tav-parallel-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tmp = pattern;
    if (const char* old = std::getenv("TMPDIR")) {
      had_tmpdir = true;
      saved_tmpdir = old;
    }
    setenv("TMPDIR", tmp.c_str(), 1);
    MAX_CHILDREN = 2;
    WAIT_ON_CHILD = 5;
    IN_PARALLEL_CHILD = false;
    ASSERT_TRUE(CHILD_COUNT_READY());
    counted_before = CHILDREN_COUNTED();
  }

  void TearDown() override {
    IN_PARALLEL_CHILD = false;
    EXPECT_EQ(CHILDREN_COUNTED(), counted_before);  // every slot given back
    EXPECT_EQ(LIVE_CHILDREN(), 0);
    EXPECT_TRUE(ENTRIES(tmp).empty());  // no child file or directory left behind
    if (had_tmpdir)
      setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    else
      unsetenv("TMPDIR");
    std::error_code ignored;
    std::filesystem::remove_all(tmp, ignored);
  }
};

// Two pieces block at a gate while the parent looks: exactly two children
// live, their files are new files of this user only in a directory of this
// user only.  Later pieces never push the count past the limit, and the
// output comes back in creation order.
TEST_F(Parallel, AtMostMaxChildrenAliveAndTheirFilesPrivate) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::string out = CAPTURED([&] {
    CHILD_LIST kids(ST_FOR);
    for (int k = 1; k <= 2; ++k) {
      RUN_PIECE(kids, [&](PID_TYPE&) {
        close(gate[1]);
        char c;
        while (read(gate[0], &c, 1) > 0) {
        }
        std::printf("piece %d\n", k);
      });
    }
    EXPECT_EQ(LIVE_CHILDREN(), 2);
    EXPECT_EQ(CHILDREN_COUNTED(), counted_before + 2);
    std::vector<std::string> dirs = ENTRIES(tmp);
    ASSERT_EQ(dirs.size(), 1u);
    std::string dir = tmp + "/" + dirs[0];
    EXPECT_EQ(MODE(dir), 0700u);
    EXPECT_EQ(ENTRIES(dir), (std::vector<std::string>{"piece1.stdout", "piece2.stdout"}));
    for (const std::string& f : ENTRIES(dir)) EXPECT_EQ(MODE(dir + "/" + f), 0600u) << f;
    close(gate[1]);
    close(gate[0]);
    for (int k = 3; k <= 7; ++k) {
      RUN_PIECE(kids, [k](PID_TYPE&) { std::printf("piece %d\n", k); });
      EXPECT_LE(LIVE_CHILDREN(), 2);
      EXPECT_LE(CHILDREN_COUNTED(), counted_before + 2);
    }
    POST_PROCESS_KIDS(kids);
  });
  EXPECT_EQ(out, "piece 1\npiece 2\npiece 3\npiece 4\npiece 5\npiece 6\npiece 7\n");
}

// A limit below one would leave no slot ever free: it counts as one.
TEST_F(Parallel, ALimitBelowOneRunsOneChildAtATime) {
  for (int32_t limit : {0, -3}) {
    MAX_CHILDREN = limit;
    std::string out = CAPTURED([&] {
      CHILD_LIST kids(ST_FOR);
      for (int k = 1; k <= 3; ++k) {
        RUN_PIECE(kids, [k](PID_TYPE&) { std::printf("piece %d\n", k); });
        EXPECT_EQ(kids.TAIL->PLACE, PLACE_CHILD);
        EXPECT_LE(LIVE_CHILDREN(), 1);
      }
      POST_PROCESS_KIDS(kids);
    });
    EXPECT_EQ(out, "piece 1\npiece 2\npiece 3\n") << limit;
  }
}

// A piece that stops with an error, one killed by a signal and one that
// throws are reported after their output; the others' output stands; a
// later construct still runs.
TEST_F(Parallel, FailedChildrenAreReportedAndTheParentGoesOn) {
  std::string out = CAPTURED([&] {
    CHILD_LIST kids(ST_COMPOUND);
    RUN_PIECE(kids, [](PID_TYPE&) { std::printf("one\n"); });
    RUN_PIECE(kids, [](PID_TYPE&) {
      std::printf("two\n");
      FATALERROR(E_RUN, "stopped in a piece");
    });
    RUN_PIECE(kids, [](PID_TYPE&) { raise(SIGKILL); });
    RUN_PIECE(kids, [](PID_TYPE&) { throw std::runtime_error("not a stop"); });
    RUN_PIECE(kids, [](PID_TYPE&) { std::printf("five\n"); });
    POST_PROCESS_KIDS(kids);
    CHILD_LIST later(ST_FOR);
    RUN_PIECE(later, [](PID_TYPE&) { std::printf("later\n"); });
    POST_PROCESS_KIDS(later);
  });
  EXPECT_TRUE(std::regex_match(out, std::regex(
                       "one\n"
                       "two\n"
                       "\\(0,0\\) Error \\(run time\\): stopped in a piece\n"
                       "Child process [0-9]+ returned an error: exit status 1\n"
                       "Child process [0-9]+ returned an error: signal 9 \\(Killed\\)\n"
                       "Child process [0-9]+ returned an error: exit status 1\n"
                       "five\n"
                       "later\n")))
      << out;
}

// 2,000 data pieces: a pipe is open only while its child runs, so never
// more than MAX_CHILDREN of them; every line arrives with its piece.
TEST_F(Parallel, DataPiecesKeepAtMostMaxChildrenPipesOpen) {
  const int32_t pipes_before = OPEN_PIPES();
  CHILD_LIST kids(ST_DATA);
  int32_t most = 0;
  for (int k = 1; k <= 2000; ++k) {
    RUN_PIECE(kids, [k](PID_TYPE& piece) { std::fprintf(piece.PIPOUT, "line %d\n", k); });
    most = std::max(most, OPEN_PIPES() - pipes_before);
  }
  EXPECT_LE(most, 2);
  WAIT_FOR_KIDS(kids);
  EXPECT_EQ(OPEN_PIPES(), pipes_before);
  int k = 0;
  for (const PID_TYPE* r = kids.HEAD; r != nullptr; r = r->NEXT) {
    ++k;
    EXPECT_EQ(CHILD_FAILURE(*r), "");
    EXPECT_EQ(r->RESULT, "line " + std::to_string(k));
  }
  EXPECT_EQ(k, 2000);
  RELEASE_KIDS(kids);
}

// A child of a construct that finds no free slot runs the piece itself, and
// the earlier children's output is collected first, so the order holds.
TEST_F(Parallel, APieceWithoutASlotRunsInlineAfterTheEarlierOutput) {
  IN_PARALLEL_CHILD = true;
  int32_t elsewhere = TAKE_CHILD_SLOT(counted_before + 1);  // one slot held elsewhere
  ASSERT_GE(elsewhere, 0);
  std::string out = CAPTURED([&] {
    CHILD_LIST kids(ST_FOR);
    std::vector<PIECE_PLACE> places;
    for (int k = 1; k <= 3; ++k) {
      RUN_PIECE(kids, [k](PID_TYPE&) {
        if (k == 1) usleep(200000);  // the first child ends well after the next piece starts
        std::printf("piece %d\n", k);
        std::fflush(stdout);
      });
      places.push_back(kids.TAIL->PLACE);
    }
    EXPECT_EQ(places[0], PLACE_CHILD);
    EXPECT_EQ(places[1], PLACE_INLINE);
    POST_PROCESS_KIDS(kids);
  });
  GIVE_BACK_CHILD_SLOT(elsewhere);
  EXPECT_EQ(out, "piece 1\npiece 2\npiece 3\n");
}

// A stop in the parent leaves the construct: its children are waited for,
// their slots given back and their files erased (the fixture checks).
TEST_F(Parallel, AConstructLeftByAStopLeavesNothingBehind) {
  STOP_UNWINDS = true;
  CAPTURED([&] {
    try {
      CHILD_LIST kids(ST_MODEL);
      for (int k = 1; k <= 2; ++k)
        RUN_PIECE(kids, [](PID_TYPE& piece) {
          usleep(100000);
          std::fprintf(piece.PIPOUT, "partial\n");
        });
      FATALERROR(E_RUN, "the parent stops");
    } catch (const TAV_STOP&) {
    }
  });
  STOP_UNWINDS = false;
}

// Each piece draws from a state derived from the parent's and its key, a
// child and an inline piece alike; the parent's own draws go on as if there
// had been no construct.
TEST_F(Parallel, PiecesDrawTheirOwnNumbersAndLeaveTheParentsAlone) {
  RANDOMSEED = 11;
  CHECKSEED();
  RAND();
  const RANDOM_STATE parent = SAVE_RANDOM_STATE();
  auto derived = [&](uint64_t serial, int32_t piece) {
    RANDOM_STATE keep = SAVE_RANDOM_STATE();
    RESTORE_RANDOM_STATE(parent);
    DERIVE_RANDOM_STATE((serial << 32) ^ static_cast<uint32_t>(piece));
    double x = RAND();
    RESTORE_RANDOM_STATE(keep);
    return x;
  };
  auto draw = [](PID_TYPE& piece) {
    CHECKSEED();
    std::string line = EXACTREALSTRING(RAND());
    if (piece.PLACE == PLACE_CHILD)
      std::fprintf(piece.PIPOUT, "%s\n", line.c_str());
    else
      piece.RESULT = line;
  };
  std::vector<double> drawn;
  auto collect = [&](CHILD_LIST& kids) {
    WAIT_FOR_KIDS(kids);
    for (const PID_TYPE* r = kids.HEAD; r != nullptr; r = r->NEXT) {
      double x = 0;
      EXPECT_TRUE(READ_EXACT_REAL(r->RESULT, x)) << r->RESULT;
      EXPECT_EQ(x, derived(kids.SERIAL, r->PIECE)) << r->PIECE;
      drawn.push_back(x);
    }
    RELEASE_KIDS(kids);
  };
  {
    CHILD_LIST forked(ST_DATA);
    for (int k = 1; k <= 3; ++k) RUN_PIECE(forked, draw);
    EXPECT_EQ(forked.TAIL->PLACE, PLACE_CHILD);
    collect(forked);
  }
  {
    IN_PARALLEL_CHILD = true;
    int32_t held[] = {TAKE_CHILD_SLOT(counted_before + 2), TAKE_CHILD_SLOT(counted_before + 2)};
    ASSERT_GE(held[0], 0);
    ASSERT_GE(held[1], 0);
    CHILD_LIST inline_pieces(ST_DATA);
    for (int k = 1; k <= 3; ++k) RUN_PIECE(inline_pieces, draw);
    EXPECT_EQ(inline_pieces.TAIL->PLACE, PLACE_INLINE);
    collect(inline_pieces);
    for (int32_t slot : held) GIVE_BACK_CHILD_SLOT(slot);
  }
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
  double next = RAND();
  RESTORE_RANDOM_STATE(parent);
  EXPECT_EQ(next, RAND());
}

}  // namespace
}  // namespace tav
