#include <memory>

#include "game/main/GameApplication.h"

int main() {
  auto app = std::make_unique<GameApplication>();
  app->Configure();
  return app->Run(app->GetTitle(), true);
}
