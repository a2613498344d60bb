#pragma once
// libcurl, loaded the first time a web request is made instead of when the process starts: its
// dependencies (TLS, Kerberos, LDAP, SSH, IDN, HTTP/2, ...) are the largest part of what the
// dynamic loader would otherwise bind before the first frame, and most runs (a saved country,
// a level, a test) make no request at all. The calls are libcurl's own, through its pointers.

#include <curl/curl.h>

#include <string>

namespace wb {

struct CurlLibrary {
    // libcurl loaded and globally initialised, once per process and kept loaded; none, with
    // `error` saying why, when it cannot be.
    static const CurlLibrary* load(std::string& error);

    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

} // namespace wb
