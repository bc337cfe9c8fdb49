#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "interp/datafile.h"

namespace tav {
namespace {

class DataFile : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tav-datafile-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    PATH = name;
  }
  void TearDown() override { unlink(PATH.c_str()); }

  void OPEN(const std::string& contents) {
    std::ofstream(PATH, std::ios::binary) << contents;
    OPEN_DATA_SOURCE(SRC, PATH);
  }

  // The characters as the reader shows them, line ends as '\n'.
  std::string ALL() {
    std::string seen;
    for (int c; (c = PEEK_DATA(SRC)) != END_OF_DATA; TAKE_DATA(SRC)) seen += static_cast<char>(c);
    return seen;
  }

  // Every field of every line, lines separated by '|'; an empty field shows
  // as "<>".
  std::string FIELDS(const std::string& delimiters) {
    DELIMITER_SET set = MAKE_DELIMITER_SET(delimiters);
    std::string out;
    while (!AT_END_OF_DATA(SRC)) {
      std::vector<std::string> fields;
      while (!AT_END_OF_LINE(SRC)) {
        FIELD_TEXT t;
        bool empty = GET_DATA_TOKEN(SRC, set, FIELD_POSITION{1, 1, 1, 1, 1}, &t);
        fields.push_back(empty ? "<>" : "[" + std::string(t.VIEW()) + "]");
      }
      // A delimiter just before the line end leaves one more field.
      if (SRC.GAP == GAP_CLOSED) {
        FIELD_TEXT t;
        if (GET_DATA_TOKEN(SRC, set, FIELD_POSITION{1, 1, 1, 1, 1}, &t)) fields.push_back("<>");
      }
      for (const std::string& f : fields) out += f;
      out += "|";
      SKIP_DATA_LINE(SRC);
    }
    return out;
  }

  std::string PATH;
  DATA_SOURCE SRC;
};

// The descriptors this process holds open.
size_t OPEN_DESCRIPTORS() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A fuzz target drives the data reader in one process, each failed read
// unwinding past the reader's source: one descriptor kept per failure ran it
// out of descriptors within a few thousand inputs.  Opening a source again
// gives back the file it had open.
TEST_F(DataFile, TheFileIsClosedWhenTheSourceGoesAlsoByUnwinding) {
  std::ofstream(PATH, std::ios::binary) << "1 2\n";
  size_t before = OPEN_DESCRIPTORS();
  for (int i = 0; i < 3; ++i) {
    try {
      DATA_SOURCE src;
      OPEN_DATA_SOURCE(src, PATH);
      OPEN_DATA_SOURCE(src, PATH);
      EXPECT_EQ(OPEN_DESCRIPTORS(), before + 1);
      EXPECT_EQ(PEEK_DATA(src), '1');
      throw std::runtime_error("a stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OPEN_DESCRIPTORS(), before);
  }
}

TEST_F(DataFile, EveryLineEndIsOneNewline) {
  OPEN("a\nb\r\nc\rd\r\r\ne");
  EXPECT_EQ(ALL(), "a\nb\nc\nd\n\ne");
  CLOSE_DATA_SOURCE(SRC);
}

TEST_F(DataFile, CarriageReturnAndLineFeedSplitAcrossBuffers) {
  // The CR is the last byte of the first buffer, its LF the first of the next.
  std::string text(65535, 'x');
  text += "\r\ny\r";
  OPEN(text);
  std::string seen = ALL();
  EXPECT_EQ(seen.size(), 65535u + 3u);
  EXPECT_EQ(seen.substr(65535), "\ny\n");
  CLOSE_DATA_SOURCE(SRC);
}

TEST_F(DataFile, FieldsAtDelimiters) {
  OPEN("1,2,3\n1 , 2 ,3\n  1  2   3\r\nabc\tdef\n");
  EXPECT_EQ(FIELDS(", \t"), "[1][2][3]|[1][2][3]|[1][2][3]|[abc][def]|");
  CLOSE_DATA_SOURCE(SRC);
  OPEN("a b;c d\n");
  EXPECT_EQ(FIELDS(";"), "[a b][c d]|");
  CLOSE_DATA_SOURCE(SRC);
}

// Two non-blank delimiters in a row, one at the start of a line, or one
// before the line end hold an empty field between them, so the later fields
// keep their places; blanks around a delimiter only pad.
TEST_F(DataFile, EmptyFieldsBetweenDelimiters) {
  struct CASE {
    const char* line;
    const char* delimiters;
    const char* fields;
  };
  const CASE cases[] = {
      {"1,,4.31,7\n", ", \t", "[1]<>[4.31][7]|"},
      {"1 , , 4.31\n", ", \t", "[1]<>[4.31]|"},
      {",2,3\n", ", \t", "<>[2][3]|"},
      {"1,2,\n", ", \t", "[1][2]<>|"},
      {"1,2,", ", \t", "[1][2]<>|"},
      {"1,2, \n", ", \t", "[1][2]<>|"},
      {"1\t\t3\n", ", \t", "[1]<>[3]|"},
      {"a;;b\n", ";", "[a]<>[b]|"},
      {"  1   2\n", " ", "[1][2]|"},
  };
  for (const CASE& c : cases) {
    OPEN(c.line);
    EXPECT_EQ(FIELDS(c.delimiters), c.fields) << c.line;
    CLOSE_DATA_SOURCE(SRC);
  }
}

// Each field knows the file line it came from, and the file's own line
// count is kept across every kind of line end.
TEST_F(DataFile, FieldsKnowTheirFileLine) {
  OPEN("a\r\nb\rc\nd e\n");
  DELIMITER_SET set = MAKE_DELIMITER_SET(" ");
  std::vector<int32_t> lines;
  while (!AT_END_OF_DATA(SRC)) {
    while (!AT_END_OF_LINE(SRC)) {
      FIELD_TEXT t;
      GET_DATA_TOKEN(SRC, set, FIELD_POSITION{1, 1, 1, 1, 1}, &t);
      lines.push_back(t.FILE_LINE);
    }
    SKIP_DATA_LINE(SRC);
  }
  EXPECT_EQ(lines, (std::vector<int32_t>{1, 2, 3, 4, 4}));
  // At the end, after the last line end, the last line is named.
  EXPECT_EQ(DATA_LINE_NUMBER(SRC), 4);
  CLOSE_DATA_SOURCE(SRC);
}

TEST_F(DataFile, LineEndAfterDelimitersIsAnEmptyField) {
  OPEN("1  \n2\n");
  DELIMITER_SET set = MAKE_DELIMITER_SET(" ");
  FIELD_TEXT t;
  GET_DATA_TOKEN(SRC, set, FIELD_POSITION{1, 1, 1, 1, 2}, &t);
  EXPECT_EQ(t.VIEW(), "1");
  EXPECT_FALSE(AT_END_OF_LINE(SRC));
  GET_DATA_TOKEN(SRC, set, FIELD_POSITION{1, 1, 1, 2, 2}, &t);
  EXPECT_EQ(t.VIEW(), "");
  // The line end is left for the record to skip.
  EXPECT_EQ(PEEK_DATA(SRC), '\n');
  CLOSE_DATA_SOURCE(SRC);
}

TEST_F(DataFile, LongFieldsKeepTheirFirstCharacters) {
  std::string field(MAX_STRING_LEN + 50, 'q');
  field[MAX_STRING_LEN - 1] = 'z';
  OPEN(field + " next");
  DELIMITER_SET set = MAKE_DELIMITER_SET(" ");
  FIELD_TEXT t;
  GET_DATA_TOKEN(SRC, set, FIELD_POSITION{1, 1, 1, 1, 2}, &t);
  EXPECT_EQ(t.LEN, MAX_STRING_LEN);
  EXPECT_EQ(t.S[MAX_STRING_LEN - 1], 'z');
  GET_DATA_TOKEN(SRC, set, FIELD_POSITION{1, 1, 1, 2, 2}, nullptr);
  EXPECT_TRUE(AT_END_OF_DATA(SRC));
  CLOSE_DATA_SOURCE(SRC);
}

TEST_F(DataFile, EndOfFileWhileLookingForAField) {
  OPEN("x\n7   ");
  SKIP_DATA_LINE(SRC);
  DELIMITER_SET set = MAKE_DELIMITER_SET(", ");
  FIELD_TEXT t;
  GET_DATA_TOKEN(SRC, set, FIELD_POSITION{3, 2, 4, 1, 2}, &t);
  EXPECT_EQ(t.VIEW(), "7");
  // The report goes to standard output; the death test reads standard error.
  EXPECT_EXIT((dup2(2, 1), GET_DATA_TOKEN(SRC, set, FIELD_POSITION{3, 2, 4, 2, 5}, &t)),
              testing::ExitedWithCode(1),
              "Error \\(data\\): Unexpected end of file " + PATH +
                  " reading observation 3, line 2 of 4, field 2 of 5, at line 2 of " + PATH);
  CLOSE_DATA_SOURCE(SRC);
}

TEST_F(DataFile, DelimitersNeverIncludeLineEnds) {
  DELIMITER_SET set = MAKE_DELIMITER_SET("\r\n,");
  EXPECT_FALSE(set['\n']);
  EXPECT_FALSE(set['\r']);
  EXPECT_TRUE(set[',']);
}

}  // namespace
}  // namespace tav
