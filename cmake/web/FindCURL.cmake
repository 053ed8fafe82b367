# A page has no libcurl; the game calls none of it today, so the target is empty. Network code for the browser
# will have to go through the page's fetch instead.
if(NOT TARGET CURL::libcurl)
  add_library(CURL::libcurl INTERFACE IMPORTED)
endif()
set(CURL_FOUND TRUE)
