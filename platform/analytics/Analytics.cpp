/*
 * Turns a dependency status into its enumerator's name as a string literal, which the caller need
 * not free or copy.
 */
#include "platform/analytics/Analytics.h"

namespace engine {

const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status) {
  switch (status) {
    case AnalyticsDependencyStatus::Available:
      return "Available";
    case AnalyticsDependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case AnalyticsDependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case AnalyticsDependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case AnalyticsDependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case AnalyticsDependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case AnalyticsDependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case AnalyticsDependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached for a value outside the enumerators, such as one made by a cast. The switch has no
  // default, so compilers can warn when a new status lacks a case.
  return "UnavailableOther";
}

}  // namespace engine
