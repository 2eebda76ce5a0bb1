#include "ranking/CurlLibrary.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/log/Log.h"

namespace {

std::string& lastError() {
  static std::string error;
  return error;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  static CurlLibrary library;
  static const bool loaded = [] {
    std::string why;
    if (!Load(cFile, library, why)) {
      lastError() = why;
      engine::Log::Warning("Ranking: " + why);
      return false;
    }
    if (library.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      lastError() = std::string("cannot start ") + cFile;
      engine::Log::Warning("Ranking: " + lastError());
      return false;
    }
    return true;
  }();
  return loaded ? &library : nullptr;
}

const std::string& CurlLibrary::Error() { return lastError(); }

bool CurlLibrary::Load(const char* file, CurlLibrary& into, std::string& why) {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    why = std::string("cannot load ") + file + ": " + (error ? error : "unknown error");
    return false;
  }
  CurlLibrary library;
  std::string missing;
  const auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (!function) missing += std::string(missing.empty() ? "" : ", ") + name;
  };
  find(library.GlobalInit, "curl_global_init");
  find(library.EasyInit, "curl_easy_init");
  find(library.EasyCleanup, "curl_easy_cleanup");
  find(library.EasySetopt, "curl_easy_setopt");
  find(library.EasyGetinfo, "curl_easy_getinfo");
  find(library.EasyStrerror, "curl_easy_strerror");
  find(library.EasyEscape, "curl_easy_escape");
  find(library.Free, "curl_free");
  find(library.SlistAppend, "curl_slist_append");
  find(library.SlistFreeAll, "curl_slist_free_all");
  find(library.MultiInit, "curl_multi_init");
  find(library.MultiCleanup, "curl_multi_cleanup");
  find(library.MultiAddHandle, "curl_multi_add_handle");
  find(library.MultiRemoveHandle, "curl_multi_remove_handle");
  find(library.MultiPerform, "curl_multi_perform");
  find(library.MultiInfoRead, "curl_multi_info_read");
  find(library.Url, "curl_url");
  find(library.UrlSet, "curl_url_set");
  find(library.UrlGet, "curl_url_get");
  find(library.UrlCleanup, "curl_url_cleanup");
  if (!missing.empty()) {
    why = std::string(file) + " lacks " + missing;
    dlclose(handle);
    return false;
  }
  into = library;
  return true;
}
