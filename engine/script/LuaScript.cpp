#include "engine/script/LuaScript.h"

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
constexpr int kHookInterval = 1000;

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
  // run __gc handlers while the engine reads its tables unprotected.
  for (const char* name : {"dofile", "loadfile", "load", "require", "module", "newproxy"}) {
    ClearGlobal(mState, name);
  }
  lua_pushcfunction(mState, LoadStringText);
  lua_setfield(mState, LUA_GLOBALSINDEX, "loadstring");
  lua_getfield(mState, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
  lua_pushnil(mState);
  lua_setfield(mState, -2, "dump");
  lua_pop(mState, 1);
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
  script->mInstructionsRun += kHookInterval;
  if (script->mInstructionsRun > script->mInstructionBudget) {
    luaL_error(state, "instruction budget exceeded (endless loop?)");
  }
}

bool LuaScript::DoFile(const std::string& name, bool reportIfMissing) {
  const std::string lowered = LowerAscii(name);
  FileData file;
  FileSysManager* files = _GetFileSysManager();
  if (!files || !files->FindFileData(lowered, file, "rb")) {
    if (reportIfMissing) {
      Verify(false, "Orvik.dll", "Source\\Script\\LuaScript", "File not load: " + lowered, 367);
    } else {
      LogManager::LogAlways("File not load: %s", lowered.c_str());
    }
    mLastError = "File not load: " + lowered;
    return true;
  }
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
  mLimitMemory = true;
  int status = luaL_loadbuffer(mState, text, length, luaName.c_str());
  if (status == 0) status = lua_pcall(mState, 0, LUA_MULTRET, 0);
  mLimitMemory = false;
  if (status == 0) return false;

  const char* message = lua_tostring(mState, -1);
  mLastError = message ? message : "(error object is not a string)";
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
