# The modules of the game and the only dependencies allowed between them: the build makes one target per row
# with exactly these link dependencies, and tests/architecture/CheckIncludes.cmake fails when an #include
# crosses the table. A module may include its own headers and those of every module it reaches through USES.
#
#   racer_module(<target> FOLDERS <folder>... [USES <module>...] [PACKAGES <package>...]
#                [PRIVATE_PACKAGES <package>...] [HEADERS_OF <package>...] [EXCLUDE <file>...]
#                [OPTIONAL <option>] [DEFINES <definition>...])
#
# A file belongs to the module with the longest folder that contains it. PACKAGES reach the module's users too
# (their headers appear in its public headers); PRIVATE_PACKAGES stay inside it; HEADERS_OF allows a package's
# headers without linking it. An OPTIONAL module builds as an empty target when its option is off or its packages
# are missing; otherwise it adds DEFINES to its users. A folder that does not exist yet gives an empty target.

# Third-party packages: the CMake target that links one, and the include prefixes that mark its headers.
racer_package(nlohmann_json TARGET nlohmann_json::nlohmann_json HEADERS "nlohmann/")
racer_package(bullet TARGET racer::bullet HEADERS "btBullet" "LinearMath/" "BulletCollision/" "BulletDynamics/")
racer_package(sqlite TARGET SQLite::SQLite3 HEADERS "sqlite3.h")
racer_package(glfw TARGET glfw HEADERS "GLFW/")
racer_package(opengl TARGET OpenGL::GL HEADERS "GL/" "GLES3/")
racer_package(stb TARGET PkgConfig::STB HEADERS "stb_")
racer_package(openal TARGET OpenAL::OpenAL HEADERS "AL/")
racer_package(curl TARGET CURL::libcurl HEADERS "curl/")
racer_package(threads TARGET Threads::Threads)
racer_package(cli11 TARGET CLI11::CLI11 HEADERS "CLI/")
racer_package(plplot HEADERS "plplot/")

# Engine layer: platform/. Core, reflection and logging use each other and stay one module.
# Subscriptions are what every listener API returns, so the reactive streams live with core too.
racer_module(platform_core      FOLDERS platform/core platform/reflect platform/log platform/reactive PACKAGES threads)
racer_module(platform_input     FOLDERS platform/input     USES platform_core)
racer_module(platform_screen    FOLDERS platform/screen    USES platform_input)
racer_module(platform_tween     FOLDERS platform/tween     USES platform_core)
racer_module(platform_animation FOLDERS platform/animation USES platform_core)
racer_module(platform_audio     FOLDERS platform/audio     USES platform_core)
racer_module(platform_settings  FOLDERS platform/settings  USES platform_core PRIVATE_PACKAGES sqlite)
racer_module(platform_haptics   FOLDERS platform/haptics   USES platform_core)
racer_module(platform_physics   FOLDERS platform/physics   USES platform_core PRIVATE_PACKAGES bullet)
racer_module(platform_content   FOLDERS platform/content   USES platform_core platform_physics PACKAGES nlohmann_json)
racer_module(platform_net       FOLDERS platform/net       USES platform_core PRIVATE_PACKAGES curl)
racer_module(platform_analytics FOLDERS platform/analytics USES platform_net PACKAGES nlohmann_json PRIVATE_PACKAGES sqlite)
racer_module(platform_spline    FOLDERS platform/spline    USES platform_physics)
racer_module(platform_render    FOLDERS platform/render    USES platform_screen platform_animation platform_spline)
racer_module(platform_ui        FOLDERS platform/ui        USES platform_render platform_input platform_screen)
# Device backends: optional so that headless machines still build.
# The page's backends (canvas size, touches, page requests) exist in the browser build only.
racer_module(platform_web       FOLDERS platform/window/web USES platform_ui platform_input platform_settings
             OPTIONAL RACER_WITH_WEB DEFINES RACER_HAS_WEB=1)
racer_module(platform_window    FOLDERS platform/window    USES platform_ui platform_web
             PRIVATE_PACKAGES glfw opengl stb OPTIONAL RACER_WITH_WINDOW DEFINES RACER_HAS_WINDOW=1)
racer_module(platform_audio_openal FOLDERS platform/audio/openal USES platform_audio PRIVATE_PACKAGES openal
             OPTIONAL RACER_WITH_AUDIO DEFINES RACER_HAS_AUDIO=1)

# Game code: reaches the engine only through platform/.
racer_module(framework FOLDERS framework USES platform_content platform_physics platform_ui platform_audio platform_net)
racer_module(race      FOLDERS race      USES framework platform_input)
racer_module(vehicle   FOLDERS vehicle   USES race platform_animation platform_render platform_tween)
racer_module(racers    FOLDERS racers    USES vehicle race platform_spline platform_tween platform_input)
racer_module(economy   FOLDERS economy   USES racers levels platform_ui platform_audio platform_haptics platform_settings)
racer_module(levels    FOLDERS levels    USES racers platform_settings platform_render platform_ui)
# The analytics reporter reads the wallet and the progression and reports to the analytics SDK.
racer_module(levels_analytics FOLDERS levels/analytics USES levels economy platform_analytics)

# The composition root and the headless race runner: may use every engine and game module.
racer_module(host FOLDERS host USES levels levels_analytics economy racers platform_settings platform_audio platform_content
             platform_net platform_analytics platform_haptics platform_window platform_audio_openal)
# The commands, as a library so that tests run them in-process; main.cpp alone makes the executable.
# PlayCommand still reads GLFW's key codes when the window is built.
racer_module(app FOLDERS app EXCLUDE app/main.cpp app/CountingAllocator.cpp USES host PRIVATE_PACKAGES cli11 HEADERS_OF glfw plplot)
