// The importer's messages on the pipe: framed and read back whole however the bytes arrive, and
// bounded, so that a message longer than its kind allows is refused from its head alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sandbox/import_message.h"

namespace {

// Frames messages with FrameMessage, hands the bytes to a MessageReader through Add, and takes
// whole messages out with Next. The first test cuts one stream of five messages into blocks of
// several sizes and expects the same five each time. The second writes heads by hand, since
// FrameMessage returns an empty string for a message past its bound, and expects a fault that
// stays. Both drain the reader through ReadAll.
struct Got {
    ImportMessage kind;
    std::string bytes;
};

// Next returns false both when it has no whole message yet and after a fault, so an empty result
// alone doesn't tell the two apart; callers also check Fault().
std::vector<Got> ReadAll(MessageReader& reader) {
    std::vector<Got> got;
    ImportMessage kind;
    std::string bytes;
    while (reader.Next(kind, bytes)) got.push_back({kind, bytes});
    return got;
}

TEST(ImportMessages, ComeBackWholeAndInOrderWhateverTheBlocksTheyArriveIn) {
    const std::string meshes(100000, 'm');
    const std::string stream = FrameMessage(ImportMessage::Progress, ProgressBytes(0.25f)) +
                               FrameMessage(ImportMessage::Refused, "../secret.mtl") +
                               FrameMessage(ImportMessage::Others, CountsBytes({7, 9, 11, 2, 5})) +
                               FrameMessage(ImportMessage::OutOfMemory, "") + FrameMessage(ImportMessage::Meshes, meshes);
    // Blocks of 1 and 4 bytes split the five-byte head itself, 5 is exactly one head, 4096 holds
    // several small frames but only a piece of the meshes, and the last size brings everything in
    // one Add.
    for (size_t block : {size_t{1}, size_t{4}, size_t{5}, size_t{4096}, stream.size()}) {
        MessageReader reader;
        std::vector<Got> got;
        for (size_t at = 0; at < stream.size(); at += block) {
            reader.Add(stream.data() + at, std::min(block, stream.size() - at));
            for (const Got& g : ReadAll(reader)) got.push_back(g);
        }
        // Stops here on a wrong count, because the checks below index got[0] to got[4].
        ASSERT_EQ(got.size(), 5u) << "blocks of " << block;
        float done = 0;
        EXPECT_TRUE(got[0].kind == ImportMessage::Progress && ProgressFromBytes(got[0].bytes, done) && done == 0.25f);
        EXPECT_TRUE(got[1].kind == ImportMessage::Refused && got[1].bytes == "../secret.mtl");
        uint64_t counts[CountsInMessage] = {};
        EXPECT_TRUE(got[2].kind == ImportMessage::Others && CountsFromBytes(got[2].bytes, counts));
        EXPECT_EQ(counts[0], 7u);
        EXPECT_EQ(counts[1], 9u);
        EXPECT_EQ(counts[2], 11u);
        EXPECT_EQ(counts[3], 2u);
        EXPECT_EQ(counts[4], 5u);
        EXPECT_TRUE(got[3].kind == ImportMessage::OutOfMemory && got[3].bytes.empty());
        EXPECT_TRUE(got[4].kind == ImportMessage::Meshes && got[4].bytes == meshes);
        EXPECT_EQ(reader.Fault(), "");
    }
}

// A frame head as a hostile importer would write it: any kind byte, any length.
std::string Head(char kind, uint32_t length) {
    // One kind byte, then the length in the machine's own byte order; memcpy because the length
    // starts at the odd offset 1.
    std::string head(5, '\0');
    head[0] = kind;
    std::memcpy(&head[1], &length, 4);
    return head;
}

TEST(ImportMessages, AMessageLongerThanItsKindAllowsIsRefusedFromItsHead) {
    struct Case {
        std::string what, head;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"an error of 256 MB", Head('E', 256u << 20), "it sent a message too long"},
        {"an error one byte past the bound", Head('E', MaxOtherMessage + 1), "it sent a message too long"},
        {"a refused name of 4 GB", Head('R', 0xFFFFFFFFu), "it sent a message too long"},
        {"meshes past their bound", Head('M', MaxMeshesMessage + 1), "it sent a message too long"},
        {"a kind that does not exist", Head('Z', 3), "it sent a message of no known kind"},
    };
    for (const Case& c : cases) {
        MessageReader reader;
        reader.Add(c.head.data(), c.head.size());
        const std::string more(65536, 'x');
        // Far fewer bytes than the 256 MB the first head announces, so a reader that waited for
        // the whole message would show no fault yet.
        reader.Add(more.data(), more.size());
        EXPECT_TRUE(ReadAll(reader).empty()) << c.what;
        EXPECT_EQ(reader.Fault(), c.fault) << c.what;
        // A valid frame of 5 + 1 = 6 bytes.
        reader.Add(FrameMessage(ImportMessage::Refused, "a").data(), 6);
        EXPECT_TRUE(ReadAll(reader).empty()) << c.what << ": nothing more is read after a fault";
    }
    // The sender's side holds to the same bounds: a frame too long is not made.
    EXPECT_EQ(FrameMessage(ImportMessage::Error, std::string(MaxOtherMessage + 1, 'e')), "");
    EXPECT_EQ(FrameMessage(ImportMessage::Error, std::string(MaxOtherMessage, 'e')).size(), MaxOtherMessage + 5);
    float done = 0;
    EXPECT_FALSE(ProgressFromBytes(ProgressBytes(1.5f), done));
    EXPECT_FALSE(ProgressFromBytes("abc", done));
}

}  // namespace
