#pragma once
// Where tests, benchmarks and fuzz replays find this build's demo data, the
// fixtures and the programs. The folders are compiled into one small file
// the build generates (BuildPaths.cpp in the build folder), not into every
// test: a test's object is then the same in every clone of the project and
// comes from the compiler cache. The build puts this header in front of
// every test source, so the names below are there without an include.
namespace TestSupport {

const char* FixturesDir();
const char* MediaDir();
const char* VerdaliaBinary();
const char* LevelcBinary();

}  // namespace TestSupport

#define FIXTURES_DIR (::TestSupport::FixturesDir())
#define MEDIA_DIR (::TestSupport::MediaDir())
#define VERDALIA_BINARY (::TestSupport::VerdaliaBinary())
#define LEVELC_BINARY (::TestSupport::LevelcBinary())
