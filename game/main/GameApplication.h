#pragma once

class GameApplication {
 public:
  int Start();
};
