#pragma once
// Stands in for the shell's application-data folder lookup and for
// CreateDirectoryA: the XDG data folder, made with all its parents.
#include <string>

namespace Orvik::Platform {

class UserFolders {
 public:
  // $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
  // False (and out untouched) when neither gives a folder.
  static bool GetDataHome(std::string& out);
  // Makes the folder and every missing parent, new ones with mode 0700.
  // True when the folder exists afterwards.
  static bool MakeFolders(const std::string& path);
};

}  // namespace Orvik::Platform
