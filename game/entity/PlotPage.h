#pragma once
// The HUD page of a plot that the player buys before it works: the
// building's and the garden's own page. For sale it offers the plot at its
// price; bought, the next upgrade and an order button per variant, the
// variants above the plot's level locked, the open ones greyed until the
// plot's worker is hired.
#include <cstdint>
#include <span>
#include <string>

class Entity;

class PlotPage {
 public:
  // The page's elements and what its order buttons order.
  struct Layout {
    const char* upgrade = "";
    const char* buy = "";
    std::span<const char* const> orders;  // one per variant, the first first
    uint16_t firstIcon = 0;               // the first variant's picture
    uint8_t firstGood = 0;                // the first variant's good
    bool lockedAtFullColour = false;      // a padlock drops the greying an earlier page left
  };

  // A fresh press on the plot opens its page, or the worker's when the
  // worker's figure was clicked, with the plot's sound; false when the
  // press is not taken.
  static bool Open(Entity& plot, const char* sound);
  // Fills the shown sub-panel.
  static void Fill(const Entity& plot, bool forSale, bool staffed, int64_t money, const Layout& layout);
  // The variant the named element orders, or -1 when it is no order button.
  static int OrderIndex(const std::string& name, const Layout& layout);
  // Queues the order; an accepted one clicks, and the first waiting one
  // gets the worker's answer.
  static void Order(Entity& plot, uint8_t good, const char* answer);
  // Pays the next level when the map shop has opened it and the plot has
  // one more; false, and nothing paid, otherwise.
  static bool PayUpgrade(const Entity& plot, int levels);
  // Pays the plot's price; the purchase is heard.
  static bool PayPlot(const Entity& plot);
};
