/*
 * Takes over the process-wide assertion handler, keeps each report's text and returns the fixed
 * answer. The handler holds this object's address, and destruction sets it to null, so recorders'
 * lifetimes must not overlap.
 */
#include "tests/support/AssertionRecorder.h"

namespace TestSupport {

AssertionRecorder::AssertionRecorder(int answer) {
  Orvik::SetAssertionHandler([this, answer](const std::string& text) {
    mReports.push_back(text);
    return answer;
  });
}

AssertionRecorder::~AssertionRecorder() { Orvik::SetAssertionHandler(nullptr); }

bool AssertionRecorder::Saw(const std::string& fragment) const {
  for (const auto& r : mReports) {
    if (r.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace TestSupport
