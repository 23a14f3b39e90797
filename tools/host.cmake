# Host simulator (development and demos; not part of the product).
add_library(kepo_host_sim STATIC
  ${CMAKE_CURRENT_LIST_DIR}/host/host_sim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host/host_sim.h)
target_include_directories(kepo_host_sim PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kepo_host_sim PUBLIC kepo_platform Qt6::Core)

add_executable(kepo_host ${CMAKE_CURRENT_LIST_DIR}/host/main.cpp)
target_link_libraries(kepo_host PRIVATE kepo_host_sim)
target_compile_definitions(kepo_host PRIVATE KEPO_HOST_CORNEAS_DIR="${CMAKE_CURRENT_LIST_DIR}/host/corneas")
# The demo corneas next to the program.
add_custom_command(TARGET kepo_host POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_LIST_DIR}/host/corneas $<TARGET_FILE_DIR:kepo_host>/corneas)
