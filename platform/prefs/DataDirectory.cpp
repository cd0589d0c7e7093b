#include "platform/prefs/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

constexpr const char* kGameFolder = "zuzod";

struct DirectoryRules {
  const char* overrideVariable;  // the game's own variable, e.g. ZUZOD_DATA_DIR
  const char* xdgVariable;       // e.g. XDG_DATA_HOME
  const char* homeRelative;      // under HOME when the XDG variable is unset, e.g. .local/share
};

std::filesystem::path MakeAbsolute(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // absolute() only fails when the working directory is gone; the relative path is then the
  // best we can give, and opening it will report the real problem.
  return (ec ? path : absolute).lexically_normal();
}

ResolvedDirectory Resolve(std::string_view explicitPath, const EnvironmentLookup& env, const DirectoryRules& rules) {
  if (!explicitPath.empty()) return {MakeAbsolute(std::filesystem::path(explicitPath)), "command line", {}};
  if (auto value = env(rules.overrideVariable)) return {MakeAbsolute(*value), rules.overrideVariable, {}};

  // The XDG rules say a relative value is invalid and must be ignored.
  if (auto xdg = env(rules.xdgVariable); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return {(std::filesystem::path(*xdg) / kGameFolder).lexically_normal(), rules.xdgVariable, {}};
  }
  if (auto home = env("HOME"); home && std::filesystem::path(*home).is_absolute()) {
    return {(std::filesystem::path(*home) / rules.homeRelative / kGameFolder).lexically_normal(), "HOME", {}};
  }
  return {{},
          {},
          std::string("no directory for the game's files: ") + rules.overrideVariable + " and " + rules.xdgVariable +
              " are unset and HOME is unset or not an absolute path"};
}

}  // namespace

std::optional<std::string> SystemEnvironment(std::string_view name) {
  const std::string variable(name);
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') return std::string(value);
  if (variable == "HOME") {
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir != '\0') return std::string(entry->pw_dir);
  }
  return std::nullopt;
}

ResolvedDirectory ResolveDataDirectory(std::string_view explicitPath, const EnvironmentLookup& env) {
  return Resolve(explicitPath, env, {"ZUZOD_DATA_DIR", "XDG_DATA_HOME", ".local/share"});
}

ResolvedDirectory ResolveStateDirectory(std::string_view explicitPath, const EnvironmentLookup& env) {
  return Resolve(explicitPath, env, {"ZUZOD_STATE_DIR", "XDG_STATE_HOME", ".local/state"});
}

ResolvedDirectory ResolveConfigDirectory(std::string_view explicitPath, const EnvironmentLookup& env) {
  return Resolve(explicitPath, env, {"ZUZOD_CONFIG_DIR", "XDG_CONFIG_HOME", ".config"});
}

std::string CreatePrivateDirectories(const std::filesystem::path& directory) {
  if (directory.empty()) return "cannot create a directory with an empty name";
  // Walk from the root down so that every missing parent gets mode 0700 too, not the 0755 a
  // plain create_directories would leave behind with a usual umask.
  std::filesystem::path prefix;
  for (const auto& part : directory.lexically_normal()) {
    prefix /= part;
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    struct stat info {};
    if (stat(prefix.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return prefix.string() + " exists and is not a directory";
      continue;
    }
    if (errno != ENOENT) return "cannot look at " + prefix.string() + ": " + std::strerror(errno);
    if (mkdir(prefix.c_str(), 0700) == 0) {
      // The umask may have removed owner bits; the directory is new and ours, so set it exactly.
      chmod(prefix.c_str(), 0700);
    } else if (errno != EEXIST) {
      return "cannot create directory " + prefix.string() + ": " + std::strerror(errno);
    }
  }
  return {};
}

}  // namespace engine
