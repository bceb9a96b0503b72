#pragma once
// Records assertion reports instead of asking the user, for as long as it
// lives. Answers OK unless told to answer Cancel.
#include <string>
#include <vector>

#include "engine/log/ReportAssertion.h"

namespace TestSupport {

class AssertionRecorder {
 public:
  explicit AssertionRecorder(int answer = Orvik::kAssertOk);
  ~AssertionRecorder();

  const std::vector<std::string>& Reports() const { return mReports; }
  std::size_t Count() const { return mReports.size(); }
  // True when some report's text contains the fragment.
  bool Saw(const std::string& fragment) const;
  void Clear() { mReports.clear(); }

 private:
  std::vector<std::string> mReports;
};

}  // namespace TestSupport
