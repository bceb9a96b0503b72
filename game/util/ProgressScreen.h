#pragma once
// What a loader reports its progress to: the start-up and level loading
// screens, and in tests a recorder.
class ProgressScreen {
 public:
  virtual ~ProgressScreen() = default;
  // A fraction of 0..1; 0 starts a new load and draws nothing.
  virtual void DrawProgress(float p) = 0;
};
