# Loopback stand-in for the maker's web server (tests and demos; not part of the product).
add_library(kepo_loopback_server STATIC
  ${CMAKE_CURRENT_LIST_DIR}/order_server/loopback_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/order_server/loopback_server.h)
target_include_directories(kepo_loopback_server PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kepo_loopback_server PUBLIC Qt6::Core Qt6::Network)

add_executable(kepo_order_server ${CMAKE_CURRENT_LIST_DIR}/order_server/main.cpp)
target_link_libraries(kepo_order_server PRIVATE kepo_loopback_server)
