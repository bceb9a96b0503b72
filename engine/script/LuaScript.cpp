#include "engine/script/LuaScript.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <lua.hpp>

#include "engine/file/FileData.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"

namespace Orvik {

namespace {

// The hook runs once per this many instructions; the budget is counted in
// these steps.
constexpr int kHookInterval = 100;

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

int Panic(lua_State* state) {
  const char* message = lua_tostring(state, -1);
  LogManager::LogAlways("Lua: unprotected error: %s", message ? message : "(no message)");
  return 0;
}

// Compiling a precompiled chunk would let a file hand the virtual machine
// arbitrary bytecode, which Lua 5.1 does not verify.
bool IsPrecompiled(const char* text, std::size_t length) {
  return length > 0 && text[0] == LUA_SIGNATURE[0];
}

// loadstring for text only.
int LoadStringText(lua_State* state) {
  std::size_t length = 0;
  const char* text = luaL_checklstring(state, 1, &length);
  const char* chunkName = luaL_optstring(state, 2, text);
  if (IsPrecompiled(text, length)) {
    lua_pushnil(state);
    lua_pushliteral(state, "precompiled chunks are refused");
    return 2;
  }
  if (luaL_loadbuffer(state, text, length, chunkName) != 0) {
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
  }
  return 1;
}

void OpenLibrary(lua_State* state, lua_CFunction open, const char* name) {
  lua_pushcfunction(state, open);
  lua_pushstring(state, name);
  lua_call(state, 1, 0);
}

// Refuses, with a log line, what a data file may not ask of the string
// library: the error ends the file's run like any other.
int Refuse(lua_State* state, const char* what) {
  LogManager::LogAlways("Lua: refused: %s", what);
  return luaL_error(state, "%s", what);
}

// Calls the library function kept as upvalue 1 with this call's arguments.
int CallOriginal(lua_State* state) {
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
  return lua_gettop(state);
}

bool HasPatternSpecials(const char* pattern, std::size_t length) {
  return std::strcspn(pattern, "^$*+?.([%-") < length || std::memchr(pattern, '\0', length) != nullptr;
}

// find, match, gmatch and gsub. Lua 5.1's matcher recurses per pattern item
// without a depth limit and backtracks without end, all out of the hook's
// sight; data files need no more than literal text.
int GuardedPattern(lua_State* state) {
  std::size_t subjectLength = 0;
  std::size_t patternLength = 0;
  luaL_checklstring(state, 1, &subjectLength);
  const char* pattern = luaL_checklstring(state, 2, &patternLength);
  const bool plain = lua_toboolean(state, lua_upvalueindex(2)) && lua_toboolean(state, 4);
  if (patternLength > LuaScript::kMaxPatternLength) return Refuse(state, "pattern too long for a data file");
  if (subjectLength > LuaScript::kMaxPatternSubject) return Refuse(state, "string too long to search in a data file");
  if (!plain && HasPatternSpecials(pattern, patternLength)) {
    return Refuse(state, "data files take only literal patterns");
  }
  return CallOriginal(state);
}

int GuardedRep(lua_State* state) {
  std::size_t length = 0;
  luaL_checklstring(state, 1, &length);
  const lua_Number count = luaL_checknumber(state, 2);
  if (length > 0 && count > static_cast<lua_Number>(LuaScript::kMaxBuiltString / length)) {
    return Refuse(state, "string.rep: not enough memory (a data file builds no string that long)");
  }
  return CallOriginal(state);
}

// Adds up what table.concat would build before it builds it; an element it
// would refuse ends the sum, and the library reports it.
int GuardedConcat(lua_State* state) {
  luaL_checktype(state, 1, LUA_TTABLE);
  std::size_t separator = 0;
  luaL_optlstring(state, 2, "", &separator);
  // As the library reads them.
  const int first = luaL_optint(state, 3, 1);
  const int last = luaL_opt(state, luaL_checkint, 4, static_cast<int>(lua_objlen(state, 1)));
  std::size_t total = 0;
  for (int i = first; i <= last; ++i) {
    lua_rawgeti(state, 1, i);
    std::size_t length = 0;
    const bool text = lua_isstring(state, -1);
    if (text) lua_tolstring(state, -1, &length);
    lua_pop(state, 1);
    if (!text || i == INT_MAX) break;
    total += length + separator;
    if (total > LuaScript::kMaxBuiltString) {
      return Refuse(state, "table.concat: not enough memory (a data file builds no string that long)");
    }
  }
  return CallOriginal(state);
}

// Replaces string.<name> (or table.<name>) with `guard` over the original.
void Guard(lua_State* state, const char* library, const char* name, lua_CFunction guard, int extra = -1) {
  lua_getfield(state, LUA_GLOBALSINDEX, library);
  lua_getfield(state, -1, name);
  int upvalues = 1;
  if (extra >= 0) {
    lua_pushboolean(state, extra);
    upvalues = 2;
  }
  lua_pushcclosure(state, guard, upvalues);
  lua_setfield(state, -2, name);
  lua_pop(state, 1);
}

void ClearGlobal(lua_State* state, const char* name) {
  lua_pushnil(state);
  lua_setfield(state, LUA_GLOBALSINDEX, name);
}

}  // namespace

LuaScript::LuaScript() {
  mState = lua_newstate(&LuaScript::Allocate, this);
  if (!mState) {
    Verify(false, "Orvik.dll", "Source\\Script\\LuaScript", "Error Initializing luan", 321);
    return;
  }
  mOwnsState = true;
  lua_atpanic(mState, Panic);
  OpenLibraries();
  lua_sethook(mState, &LuaScript::CountHook, LUA_MASKCOUNT, kHookInterval);
}

LuaScript::~LuaScript() {
  if (mState && mOwnsState) lua_close(mState);
}

void LuaScript::OpenLibraries() {
  OpenLibrary(mState, luaopen_base, "");
  OpenLibrary(mState, luaopen_string, LUA_STRLIBNAME);
  OpenLibrary(mState, luaopen_table, LUA_TABLIBNAME);
  OpenLibrary(mState, luaopen_math, LUA_MATHLIBNAME);
  // Nothing that reaches files or loads other code; newproxy would let a file
  // run __gc handlers while the engine reads its tables unprotected; and
  // xpcall's handler runs with the hook off when the hook raised the error,
  // so a handler that loops would never be stopped.
  for (const char* name : {"dofile", "loadfile", "load", "require", "module", "newproxy", "xpcall"}) {
    ClearGlobal(mState, name);
  }
  lua_pushcfunction(mState, LoadStringText);
  lua_setfield(mState, LUA_GLOBALSINDEX, "loadstring");
  lua_getfield(mState, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
  lua_pushnil(mState);
  lua_setfield(mState, -2, "dump");
  lua_pop(mState, 1);
  // Only find has a plain form.
  Guard(mState, LUA_STRLIBNAME, "find", GuardedPattern, 1);
  for (const char* name : {"match", "gmatch", "gsub"}) Guard(mState, LUA_STRLIBNAME, name, GuardedPattern, 0);
  Guard(mState, LUA_STRLIBNAME, "rep", GuardedRep);
  Guard(mState, LUA_TABLIBNAME, "concat", GuardedConcat);
}

void* LuaScript::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* script = static_cast<LuaScript*>(self);
  if (newSize == 0) {
    std::free(block);
    script->mMemoryUsed -= oldSize;
    return nullptr;
  }
  // Only growth is refused: Lua 5.1 expects a shrink never to fail.
  if (script->mLimitMemory && newSize > oldSize &&
      script->mMemoryUsed - oldSize + newSize > script->mMemoryLimit) {
    return nullptr;
  }
  void* grown = std::realloc(block, newSize);
  if (grown) script->mMemoryUsed = script->mMemoryUsed - oldSize + newSize;
  return grown;
}

void LuaScript::CountHook(lua_State* state, lua_Debug*) {
  void* self = nullptr;
  lua_getallocf(state, &self);
  auto* script = static_cast<LuaScript*>(self);
  if (!script->mStopReason) {
    script->mInstructionsRun += kHookInterval;
    if (script->mInstructionsRun > script->mInstructionBudget) {
      script->mStopReason = "instruction budget exceeded (endless loop?)";
    } else if (std::chrono::steady_clock::now() > script->mDeadline) {
      script->mStopReason = "time limit exceeded";
    } else {
      return;
    }
    // From here on every instruction raises: a pcall that catches one
    // error meets the next at its caller's first instruction, so the run
    // ends however the file nests its calls.
    lua_sethook(state, &LuaScript::CountHook, LUA_MASKCOUNT, 1);
    if (state != script->mState) lua_sethook(script->mState, &LuaScript::CountHook, LUA_MASKCOUNT, 1);
  }
  luaL_error(state, "%s", script->mStopReason);
}

bool LuaScript::DoFile(const std::string& name, bool reportIfMissing) {
  const std::string lowered = LowerAscii(name);
  FileData file;
  FileSysManager* files = _GetFileSysManager();
  mFileReported = false;
  if (!files || !files->FindFileData(lowered, file, "rb")) {
    mFileReported = reportIfMissing;
    if (reportIfMissing) {
      Verify(false, "Orvik.dll", "Source\\Script\\LuaScript", "File not load: " + lowered, 367);
    } else {
      LogManager::LogAlways("File not load: %s", lowered.c_str());
    }
    mLastError = "File not load: " + lowered;
    return true;
  }
  mFileReported = file.Size() == 0;
  // The text ends at its first zero byte, as a C string would.
  return Run(file.Text(), strnlen(file.Text(), static_cast<std::size_t>(file.Size())), lowered);
}

bool LuaScript::DoString(const std::string& text, const std::string& chunkName) {
  return Run(text.data(), text.size(), chunkName);
}

bool LuaScript::Run(const char* text, std::size_t length, const std::string& chunkName) {
  mLastError.clear();
  if (!mState) {
    mLastError = "no Lua state";
    return true;
  }
  if (IsPrecompiled(text, length)) {
    mLastError = "precompiled chunks are refused";
    LogManager::LogAlways("Lua: %s: precompiled chunks are refused", chunkName.c_str());
    return true;
  }
  const std::string luaName = "@" + chunkName;
  mInstructionsRun = 0;
  mStopReason = nullptr;
  mDeadline = std::chrono::steady_clock::now() + mTimeLimit;
  mLimitMemory = true;
  int status = luaL_loadbuffer(mState, text, length, luaName.c_str());
  if (status == 0) status = lua_pcall(mState, 0, LUA_MULTRET, 0);
  mLimitMemory = false;
  const char* stopReason = mStopReason;
  mStopReason = nullptr;
  lua_sethook(mState, &LuaScript::CountHook, LUA_MASKCOUNT, kHookInterval);
  if (status == 0) return false;

  const char* message = lua_tostring(mState, -1);
  mLastError = message ? message : "(error object is not a string)";
  // A caught limit error may have been replaced by the file's own.
  if (stopReason && mLastError.find(stopReason) == std::string::npos) {
    mLastError += std::string(" (") + stopReason + ")";
  }
  if (status == LUA_ERRMEM) mLastError += " (limit " + std::to_string(mMemoryLimit) + " bytes)";
  LogManager::LogAlways("Lua: error in %s: %s", chunkName.c_str(), mLastError.c_str());
  lua_pop(mState, 1);
  // What a failed run left behind is garbage; reclaim it before the
  // readers start pushing values outside any protected call.
  lua_gc(mState, LUA_GCCOLLECT, 0);
  return true;
}

LuaObject LuaScript::GetGlobal(const char* name) {
  if (!mState || !lua_checkstack(mState, 2)) return LuaObject();
  lua_pushstring(mState, name);
  lua_rawget(mState, LUA_GLOBALSINDEX);
  return LuaObject(mState, lua_gettop(mState));
}

}  // namespace Orvik
