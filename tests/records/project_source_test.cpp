// Project sources as a linked machine sends them: tags by text or number, member order, and the
// texts refused because they would become command-line options or leave the projects' folder.

#include <gtest/gtest.h>

#include "records/project_source.h"

namespace qc {
namespace {

TEST(ProjectSource, FormsAndRejections) {
  struct Case {
    const char* input;
    const char* written;  // nullptr: rejected with `error`
    const char* error = nullptr;
  };
  const Case cases[] = {
      {R"({"repo":"o/r","forge":"git_lab","kind":"forge"})", R"({"kind":"forge","forge":"git_lab","repo":"o/r"})"},
      {R"({"kind":"folder","path":"/home/u/p","extra":[1]})", R"({"kind":"folder","path":"/home/u/p"})"},
      {R"({"kind":2,"url":"https://forge.example/o/r.git"})",
       R"({"kind":"url","url":"https://forge.example/o/r.git"})"},
      {R"({"kind":3,"forge":4,"repo":"o/r"})", R"({"kind":"forge","forge":"forgejo","repo":"o/r"})"},
      {R"(["new","fresh"])", R"({"kind":"new","name":"fresh"})"},
      {R"(["forge","azure_dev_ops","p/r"])", R"({"kind":"forge","forge":"azure_dev_ops","repo":"p/r"})"},
      {R"({"kind":"folder","path":"/p","extra":{"a":1,"a":2}})", R"({"kind":"folder","path":"/p"})"},
      {R"({"kind":"folder","path":"/p","path":"/q"})", nullptr, "duplicate field `path`"},
      {R"(["new","a","b"])", nullptr, "invalid length 2, expected fewer elements in array"},
      {R"([])", nullptr, "missing field `kind`"},
      {R"({"path":"/p"})", nullptr, "missing field `kind`"},
      {R"({"kind":"forge","repo":"o/r"})", nullptr, "missing field `forge`"},
      {R"({"kind":"Folder","path":"/p"})", nullptr,
       "unknown variant `Folder`, expected one of `folder`, `new`, `url`, `forge`"},
      {R"({"kind":4,"path":"/p"})", nullptr, "invalid value: integer `4`, expected variant index 0 <= i < 4"},
      {R"({"kind":"forge","forge":"github","repo":"o/r"})", nullptr,
       "unknown variant `github`, expected one of `git_hub`, `git_lab`, `azure_dev_ops`, `bitbucket`, `forgejo`"},
      {R"({"kind":"forge","forge":5,"repo":"o/r"})", nullptr,
       "invalid value: integer `5`, expected variant index 0 <= i < 5"},
      {R"({"kind":"url","url":7})", nullptr, "invalid type: integer `7`, expected a string"},
      {R"(null)", nullptr, "invalid type: unit value, expected internally tagged enum ProjectSource"},
      // Texts from another machine that would turn into an option of git or a forge tool.
      {R"({"kind":"url","url":"--upload-pack=touch /tmp/x"})", nullptr,
       "invalid value: string \"--upload-pack=touch /tmp/x\""},
      {R"({"kind":"forge","forge":"git_hub","repo":"-c"})", nullptr, "invalid value: string \"-c\""},
      // A new project's name is one folder inside the projects' folder.
      {R"({"kind":"new","name":"../escape"})", nullptr, "invalid value: string \"../escape\", expected a folder name"},
      {R"({"kind":"new","name":".."})", nullptr, "invalid value: string \"..\""},
      {R"({"kind":"new","name":" \u00a0.. "})", nullptr, "invalid value: string \" \u00a0.. \""},
      {R"({"kind":"url","url":"  -oProxyCommand=x"})", nullptr, "invalid value: string \"  -oProxyCommand=x\""},
      {R"({"kind":"new","name":""})", R"({"kind":"new","name":""})"},
      {R"({"kind":"new","name":"-dash ok"})", R"({"kind":"new","name":"-dash ok"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto read = ProjectSource::parse(c.input);
    if (c.written) {
      ASSERT_TRUE(read) << read.error;
      std::string out;
      EXPECT_FALSE(read.value->serialize(out));
      EXPECT_EQ(out, c.written);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error.substr(0, std::string(c.error).size()), c.error) << read.error;
    }
  }
}

TEST(ProjectSource, AFolderPathThatIsNotUtf8IsNotWritten) {
  std::string out = "x";
  ProjectSource source{ProjectSource::Folder{"/home/\xff"}};
  EXPECT_EQ(source.serialize(out), "path contains invalid UTF-8 characters");
  EXPECT_EQ(out, "x");
}

}  // namespace
}  // namespace qc
