# Fails when code above the engine (game, content, drivers, app) reaches into the engine's
# internals. The engine's public face is engine/engine.h (with the headers it gathers) and the
# service headers under engine/<service>/; the headers listed as internal below are not included
# from outside, and the block of Engine marked "used by the engine's own classes" is not called.
#
#   cmake -DSOURCE_DIR=<repo> -DSTAMP=<file> -P check_engine_boundary.cmake

cmake_minimum_required(VERSION 3.25)

set(internal_headers
    engine/physics/contact_pass.h engine/physics/hash_grid.h engine/physics/narrow_phase.h
    engine/physics/physics_system.h engine/physics/shape.h engine/path/arc_length.h
    engine/host/host_platform.h engine/nav/collider_mesh.h)
set(internal_members
    scene creationScene buildingScene registerObject onComponentAdded onActiveChanged onEnabledChanged
    requestDestroy keepAcrossLoads forEach instantiate moveRootTo startRoutine startRoutineOn stopRoutine
    stopRoutinesOf routineRunning setWait addInvoke cancelInvoke isInvoking registerScene requestLoad
    requestUnload loadNow buildIndexOf activeScene isLoaded)
list(JOIN internal_members "|" members_regex)

set(found "")
foreach(layer game content drivers app)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.in)
  foreach(path IN LISTS files)
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${path})
    file(STRINGS ${path} lines)
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<](engine/[^\">]+)[\">]")
        set(header ${CMAKE_MATCH_1})
        if(header IN_LIST internal_headers)
          string(APPEND found "  ${rel}:${n}: includes ${header}, which is internal to the engine\n")
        endif()
      elseif(line MATCHES "(engine\\(\\)|Engine::get\\(\\))[ \t]*\\.[ \t]*(${members_regex})[ \t]*\\(")
        string(APPEND found "  ${rel}:${n}: calls Engine::${CMAKE_MATCH_2}, which only the engine's own classes use\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Engine internals used above the engine (use engine/engine.h, the service headers "
                      "and the public calls; see README, Engine conventions):\n${found}")
endif()
file(WRITE ${STAMP} "ok\n")
