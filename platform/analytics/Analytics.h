#pragma once
// The analytics service as the game reaches it: a dependency check, a collection switch, user
// properties and events with parameters. Implementations: analytics/file (a JSON-lines event
// log in the user's state directory) and analytics/recording (tests and the driver's trace).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
};

enum class AnalyticsDependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status);

// The service's own names for its standard events, parameters and user property.
namespace analytics_names {
inline constexpr const char* kEventLevelStart = "level_start";
inline constexpr const char* kEventLevelUp = "level_up";
inline constexpr const char* kEventPostScore = "post_score";
inline constexpr const char* kEventJoinGroup = "join_group";
inline constexpr const char* kEventSearch = "search";
inline constexpr const char* kParameterLevelName = "level_name";
inline constexpr const char* kParameterLevel = "level";
inline constexpr const char* kParameterCharacter = "character";
inline constexpr const char* kParameterScore = "score";
inline constexpr const char* kParameterGroupId = "group_id";
inline constexpr const char* kParameterSearchTerm = "search_term";
inline constexpr const char* kParameterSource = "source";
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
}  // namespace analytics_names

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // Completes later (or at once) with whether the service can be used.
  virtual void CheckAndFixDependencies(std::function<void(AnalyticsDependencyStatus)> done) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  // Sends an event; never reports failure to the caller.
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;

  // Called after every event and user property (the driver's trace listens).
  using Listener = std::function<void(std::string_view event, std::span<const AnalyticsParameter> parameters)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  void Notify(std::string_view event, std::span<const AnalyticsParameter> parameters) const {
    if (listener_) listener_(event, parameters);
  }

 private:
  Listener listener_;
};

}  // namespace engine
