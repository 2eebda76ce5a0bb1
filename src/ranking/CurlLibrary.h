// libcurl's functions, from the library loaded at run time on first use: libcurl and the
// TLS, HTTP/2, LDAP and Kerberos libraries it brings (some thirty) would otherwise be mapped
// and relocated at every start, and take their share of memory, in a game that may never
// open the ranking. Once loaded it stays loaded for the rest of the run.
#pragma once

#include <curl/curl.h>

#include <string>

class CurlLibrary {
 public:
  // The functions with libcurl's global set-up done, or nullptr when the library cannot be
  // loaded (why, in Error()). Safe from any thread: the first call loads, others wait for it.
  static const CurlLibrary* Get();
  // Why Get() gave nullptr; empty while it has not failed.
  static const std::string& Error();

  // Loads `file` with libcurl's functions into `into`; false (with `why`) when the file
  // cannot be opened or lacks one of them. The handle stays open on success.
  static bool Load(const char* file, CurlLibrary& into, std::string& why);

  decltype(&::curl_global_init) GlobalInit = nullptr;
  decltype(&::curl_easy_init) EasyInit = nullptr;
  decltype(&::curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&::curl_easy_setopt) EasySetopt = nullptr;
  decltype(&::curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&::curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&::curl_easy_escape) EasyEscape = nullptr;
  decltype(&::curl_free) Free = nullptr;
  decltype(&::curl_slist_append) SlistAppend = nullptr;
  decltype(&::curl_slist_free_all) SlistFreeAll = nullptr;
  decltype(&::curl_multi_init) MultiInit = nullptr;
  decltype(&::curl_multi_cleanup) MultiCleanup = nullptr;
  decltype(&::curl_multi_add_handle) MultiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) MultiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) MultiPerform = nullptr;
  decltype(&::curl_multi_info_read) MultiInfoRead = nullptr;
  decltype(&::curl_url) Url = nullptr;
  decltype(&::curl_url_set) UrlSet = nullptr;
  decltype(&::curl_url_get) UrlGet = nullptr;
  decltype(&::curl_url_cleanup) UrlCleanup = nullptr;

  // The file name the game loads.
  static constexpr const char* cFile = "libcurl.so.4";
};
