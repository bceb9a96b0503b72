-- The achievements: an id, the keys of their texts in strings.xml, the
-- prize paid on completion and the count of deeds that completes them.
AchievementsData = {
  { Id = 0, Header = "ACHIEVEMENT_HEADER_0", Description = "ACHIEVEMENT_DESCRIPTION_0", Prize = 5000, MaxProgress = 1 },
  { Id = 1, Header = "ACHIEVEMENT_HEADER_1", Description = "ACHIEVEMENT_DESCRIPTION_1", Prize = 400, MaxProgress = 100 },
  { Id = 2, Header = "ACHIEVEMENT_HEADER_2", Description = "ACHIEVEMENT_DESCRIPTION_2", Prize = 300, MaxProgress = 30 },
  { Id = 3, Header = "ACHIEVEMENT_HEADER_3", Description = "ACHIEVEMENT_DESCRIPTION_3", Prize = 300, MaxProgress = 100 },
  { Id = 4, Header = "ACHIEVEMENT_HEADER_4", Description = "ACHIEVEMENT_DESCRIPTION_4", Prize = 500, MaxProgress = 500 },
  { Id = 5, Header = "ACHIEVEMENT_HEADER_5", Description = "ACHIEVEMENT_DESCRIPTION_5", Prize = 200, MaxProgress = 50 },
  { Id = 6, Header = "ACHIEVEMENT_HEADER_6", Description = "ACHIEVEMENT_DESCRIPTION_6", Prize = 2000, MaxProgress = 1 },
  { Id = 7, Header = "ACHIEVEMENT_HEADER_7", Description = "ACHIEVEMENT_DESCRIPTION_7", Prize = 150, MaxProgress = 200 },
  { Id = 8, Header = "ACHIEVEMENT_HEADER_8", Description = "ACHIEVEMENT_DESCRIPTION_8", Prize = 200, MaxProgress = 150 },
  { Id = 9, Header = "ACHIEVEMENT_HEADER_9", Description = "ACHIEVEMENT_DESCRIPTION_9", Prize = 600, MaxProgress = 10 },
  { Id = 10, Header = "ACHIEVEMENT_HEADER_10", Description = "ACHIEVEMENT_DESCRIPTION_10", Prize = 250, MaxProgress = 150 },
  { Id = 11, Header = "ACHIEVEMENT_HEADER_11", Description = "ACHIEVEMENT_DESCRIPTION_11", Prize = 300, MaxProgress = 20 },
  { Id = 12, Header = "ACHIEVEMENT_HEADER_12", Description = "ACHIEVEMENT_DESCRIPTION_12", Prize = 3000, MaxProgress = 1 },
  { Id = 13, Header = "ACHIEVEMENT_HEADER_13", Description = "ACHIEVEMENT_DESCRIPTION_13", Prize = 800, MaxProgress = 1 },
  { Id = 14, Header = "ACHIEVEMENT_HEADER_14", Description = "ACHIEVEMENT_DESCRIPTION_14", Prize = 100, MaxProgress = 1 },
}
