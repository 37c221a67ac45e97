// The command line.
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

Options Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "velaro-stereo");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, PlainArgumentsAndOptions) {
    Options o = Parse({"--scale", "2", "model.asc", "ignored", "--fullscreen"});
    EXPECT_EQ(o.action, Options::Run);
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.hasMeshFile);
    EXPECT_EQ(o.meshFile, "model.asc");

    o = Parse({"--script", "s.txt", "--", "--scale"});
    EXPECT_TRUE(o.useScript);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.meshFile, "--scale");

    o = Parse({"-"});
    EXPECT_EQ(o.meshFile, "-");
    EXPECT_FALSE(Parse({}).hasMeshFile);
    EXPECT_EQ(Parse({"x", "--help"}).action, Options::Help);
    EXPECT_EQ(Parse({"--version"}).action, Options::Version);
}

TEST(Options, BadOptionsAndValues) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--scale"}, {"--scale", "0"}, {"--scale", "17"}, {"--scale", "x"}, {"--scale", "-1"},
             {"--script"}, {"--bogus"}, {"-x"}, {"--scale=2"}}) {
        const Options o = Parse(args);
        EXPECT_EQ(o.action, Options::Error) << args[0];
        EXPECT_EQ(o.error.find('\n'), std::string::npos);
    }
}

}  // namespace
