/*
 * Gives world tests an empty ZarnStage, helpers that place bodies in it, and a log of the
 * collisions those bodies receive. A test places its bodies, asks for recording where it matters,
 * runs the world and reads the collisions list.
 */
#pragma once

#include "zarn2D/ObjectRegistry.h"
#include "zarn2D/ZarnObj.h"
#include "zarn2D/ZarnStage.h"
#include "zarn2D/events/CollisionEvent.h"
#include "zarn2D/events/EventManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A world with helpers to place bodies and to record the "collision" events they receive.
class WorldFixture : public testing::Test {
protected:
    void SetUp() override { zarn::EventManager::clear(); }
    // The recording handlers capture this fixture, so they must be gone before it is destroyed.
    void TearDown() override { zarn::EventManager::clear(); }

    template <class Body = zarn::ZarnObj>
    std::shared_ptr<Body> place(double x, double y, double w, double h,
                                zarn::ObjType type = zarn::ObjType::STATIC,
                                const std::string& className = "test.Box") {
        auto body = std::make_shared<Body>(className);
        body->_objType = type;
        body->setX(x);
        body->setY(y);
        // Only the size changes. The rectangle keeps the offset the body was built with.
        body->setRect({body->_rect.x, body->_rect.y, w, h});
        // The id comes from the world, so it is asked for once the body has its type, place and
        // size.
        body->id = world.objID(body);
        return body;
    }

    std::shared_ptr<zarn::ZarnObj> wall(double x, double y, double w = 32, double h = 32) {
        return place(x, y, w, h, zarn::ObjType::STATIC, "test.Wall");
    }

    std::shared_ptr<zarn::ZarnObj> mover(double x, double y, double w = 32, double h = 32) {
        return place(x, y, w, h, zarn::ObjType::DYNAMIC, "test.Mover");
    }

    // Each "collision" the body receives is logged as "name:side".
    void recordCollisions(zarn::ZarnObj& body, const std::string& name) {
        zarn::EventManager::listen(
            &body, zarn::CollisionEvent::COLLISION,
            zarn::EventHandler::named(this, name, [this, name](zarn::BroadcastEvent& e) {
                collisions.push_back(name + ":" + e.direction);
            }));
    }

    // Declared before world, which is constructed from it.
    zarn::ObjectRegistry registry;
    zarn::ZarnStage world{registry};
    std::vector<std::string> collisions;
};
